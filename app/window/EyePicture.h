#pragma once
// The eye diagram in the detection window's top panel: the equalised signal of
// the runs kept (RunEye.h) cut at every sample k into the two bit periods
// around it, t = k - 1 ... k + 1, and laid over each other: the earlier runs
// dim yellow, the shown run bright yellow over them; the target's levels and
// the boundaries half-way between them as the samples view draws them; the
// sampling instants (t - k = -1, 0, 1) as grey dotted verticals, each with its
// t - k in bit periods under it. Where no trace crosses a boundary at the
// middle instant, the eye is open.

#include <span>
#include <vector>

#include "app/window/TopDownPicture.h"
#include "channel/runs/RunEye.h"

namespace eye_picture {
constexpr int kBitPixels = 276;  // one bit period
constexpr int kLeft = detection_picture::kLeft, kCentre = kLeft + kBitPixels, kRight = kLeft + 2 * kBitPixels;
}  // namespace eye_picture

// eyes: the earlier runs first, the shown run last; levels lowest first.
void DrawEyeDiagram(const TTopDown& picture, std::span<const TRunEye> eyes, const std::vector<double>& levels);
