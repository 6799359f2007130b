#pragma once
// The eye diagram in the detection window's top panel: the equalised signal of
// the runs kept (RunEye.h) cut at every sample k into the two bit periods
// around it, t = k - 1 ... k + 1, and laid over each other. The traces of the
// earlier runs kept are counted per pixel and drawn as a density, a ramp from dark
// blue where few pass to pale pink where most do; over it the target's levels
// (bright green) and the boundaries half-way between them (grey dashes on a
// black line), both as they are however close (SamplePanel.h), the
// sampling instants (t - k = -1, 0, 1) as grey dotted verticals, and the shown
// run's traces in yellow on top. Each instant's t - k in bit periods stands
// under it in a margin no trace reaches. The vertical axis fits the target's
// levels (EyeUnit). Where no trace crosses a boundary at the middle instant,
// the eye is open.

#include <span>
#include <vector>

#include "app/window/TopDownPicture.h"
#include "channel/runs/RunEye.h"

namespace eye_picture {
constexpr int kBitPixels = 276;  // one bit period
constexpr int kLeft = detection_picture::kLeft, kCentre = kLeft + kBitPixels, kRight = kLeft + 2 * kBitPixels;
// The rows traces may reach; the time axis's digits stand below them.
constexpr int kTracesTop = detection_picture::kSamplesTop + 4;
constexpr int kTracesBottom = detection_picture::kSamplesTop + detection_picture::kSamplesHeight - 16;
}  // namespace eye_picture

// The value a row of the value labels stands for: fitted to the largest of the target's levels (lowest first).
double EyeUnit(const std::vector<double>& levels);

// eyes: the earlier runs first, the shown run last; levels lowest first.
void DrawEyeDiagram(const TTopDown& picture, std::span<const TRunEye> eyes, const std::vector<double>& levels);
