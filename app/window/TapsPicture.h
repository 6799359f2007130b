#pragma once
// The equaliser in the detection window's top panel: its taps w_j as a stem
// plot, tap j a white stem from the green zero line to w_j with a yellow ring
// on its head; grey dashed lines at every whole unit, where one unit (a row of
// the value labels) is 1, 2 or 5 times a power of ten, the least that holds the
// largest tap within three; every fifth tap's index under the stems.

#include <algorithm>
#include <cmath>
#include <span>

#include "app/window/TopDownPicture.h"

// The value one row of the value labels stands for.
inline double TapsUnit(std::span<const double> taps) {
  double largest = 0;
  for (double w : taps) largest = std::max(largest, std::abs(w));
  if (!(largest > 0) || !std::isfinite(largest)) return 1;
  const double unit = std::pow(10.0, std::floor(std::log10(largest / 3)));
  for (double step : {1.0, 2.0, 5.0})
    if (largest <= 3 * step * unit * (1 + 1e-12)) return step * unit;
  return 10 * unit;
}

// The x of tap j of `count`.
inline int TapColumn(int j, int count) {
  const int spacing = count > 1 ? std::min(36, 520 / (count - 1)) : 0;
  return detection_picture::kLeft + 20 + j * spacing;
}

void DrawTaps(const TTopDown& picture, std::span<const double> taps);
