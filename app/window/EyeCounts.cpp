/*
 * Counts how often line segments pass each pixel of an area and maps a count to a colour step. A
 * segment with both ends inside walks a pointer through the row-by-row array; any other follows
 * the same line through AddPoint, which drops pixels outside. Most is meant to be read once all
 * segments are in, since DensityStep scales against it.
 */
#include "app/window/EyeCounts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

TEyeCounts::TEyeCounts(int left, int top, int width, int height)
    : left_(left),
      top_(top),
      width_(width),
      height_(height),
      counts_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

void TEyeCounts::AddPoint(int x, int y) {
  const int column = x - left_, row = y - top_;
  if (column < 0 || column >= width_ || row < 0 || row >= height_) return;
  std::uint16_t& count = counts_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + column];
  ++count;
}

bool TEyeCounts::Inside(int x, int y) const {
  return x >= left_ && x < left_ + width_ && y >= top_ && y < top_ + height_;
}

// The pixels of Bresenham's line, the last one left out. A segment between two points inside the area stays
// inside it, so it counts without a check a pixel.
void TEyeCounts::AddSegment(int x1, int y1, int x2, int y2) {
  if (!Inside(x1, y1) || !Inside(x2, y2)) {
    AddClipped(x1, y1, x2, y2);
    return;
  }
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  // A step in array elements, not rows: one whole row of counts down or up.
  const std::ptrdiff_t sy = y1 < y2 ? width_ : -width_;
  std::uint16_t* at = &counts_[static_cast<std::size_t>(y1 - top_) * static_cast<std::size_t>(width_) + (x1 - left_)];
  // From (0, 0) to (3, 1), error starts at 3 - 1 = 2 and the pixels counted are (0, 0), (1, 0) and
  // (2, 1).
  for (int error = dx + dy, x = x1, y = y1; x != x2 || y != y2;) {
    ++*at;
    // Taken before either test, so both see the same error and one pass can step diagonally.
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x += sx, at += sx;
    if (twice <= dx) error += dx, y += y1 < y2 ? 1 : -1, at += sy;
  }
}

void TEyeCounts::AddClipped(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  for (int error = dx + dy; x1 != x2 || y1 != y2;) {
    AddPoint(x1, y1);
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x1 += sx;
    if (twice <= dx) error += dx, y1 += sy;
  }
}

int TEyeCounts::Most() const { return counts_.empty() ? 0 : *std::max_element(counts_.begin(), counts_.end()); }

int TEyeCounts::At(int x, int y) const {
  const int column = x - left_, row = y - top_;
  if (column < 0 || column >= width_ || row < 0 || row >= height_) return 0;
  return counts_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + column];
}

int DensityStep(int count, int most, int steps) {
  // Besides giving a lone trace the first step, this keeps log(1) = 0 out of the divisor below.
  if (count <= 1 || most <= 1) return 0;
  // With most = 1000 and 8 steps, a count of 10 has share 1/3, and 2.33 rounds to step 2.
  const double share = std::log(static_cast<double>(count)) / std::log(static_cast<double>(most));
  return std::clamp(static_cast<int>(share * (steps - 1) + 0.5), 0, steps - 1);
}
