#pragma once
// The detection window's top panel as a recording channel's views share it:
// a value v stands kLevelPixels * v above the panel's middle, so that whole
// values fall on the rows the value labels left of the picture name; the
// target's levels are green lines, the boundaries half-way between them dashed.

#include <cmath>
#include <vector>

#include "app/window/TopDownPicture.h"

namespace sample_panel {

inline int SampleY(double value) {
  namespace dp = detection_picture;
  return dp::kSamplesTop + dp::kSamplesHeight / 2 - static_cast<int>(std::lround(value * dp::kLevelPixels));
}

// Inside the panel, clear of its edges.
inline bool InPanel(int y) {
  namespace dp = detection_picture;
  return y >= dp::kSamplesTop + 4 && y <= dp::kSamplesTop + dp::kSamplesHeight - 5;
}
inline int ClampToPanel(int y) {
  namespace dp = detection_picture;
  return y < dp::kSamplesTop + 4 ? dp::kSamplesTop + 4 : std::min(y, dp::kSamplesTop + dp::kSamplesHeight - 5);
}

// Rows between two levels' lines below which a dashed boundary between them would only smear them.
constexpr int kLeastBoundaryGap = 6;

// The value one row of the value labels stands for in a view fitted to `peak`
// (its largest magnitude): the least of 1, 1.25, 1.5, 2, 2.5, 4 and 5 times a
// power of ten that puts the peak within 2.5 rows of the middle, the rest of
// the panel left for what overshoots it.
double FittedUnit(double peak);

// The levels (lowest first) and the boundaries between them, from x = left to right, a row standing
// for `unit`. Levels too close for a boundary between them (a generalised target's) are drawn as they are.
void DrawLevels(const TTopDown& picture, const std::vector<double>& levels, int left, int right, double unit = 1);

}  // namespace sample_panel
