// The pixels of a general line in closed form, as an independent reference for
// the incremental stepping of the line family and DashLine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GuardedBuffer.h"

// Pixel k of the line from (x1, y1) toward (x2, y2): k steps along the major axis
// and floor((32768 + k * slope) / 65536) along the minor one, slope being
// floor(minor * 65536 / major). Also defined for k = major, the position after the
// last pixel.
inline Pixel ClosedFormPixel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int64_t k) {
  const int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int32_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const int32_t major = std::max(dx, dy), minor = std::min(dx, dy);
  const int64_t along = minor == major ? k : (32768 + k * ((int64_t(minor) << 16) / major)) >> 16;
  if (dx >= dy) return {int32_t(x1 + sx * k), int32_t(y1 + sy * along)};
  return {int32_t(x1 + sx * along), int32_t(y1 + sy * k)};
}

// All pixels of the line in drawing order: max(dx, dy) of them, end point excluded.
inline std::vector<Pixel> ClosedFormLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t major = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  std::vector<Pixel> pixels;
  for (int32_t k = 0; k < major; ++k) pixels.push_back(ClosedFormPixel(x1, y1, x2, y2, k));
  return pixels;
}
