#pragma once
// The noise at a detector's input, as the channels make it: white on the
// ideal channel; on a recording channel the electronic noise through the
// equaliser's taps (the jitter and the residual interference left out).

#include <span>

#include "channel/detectors/Detector.h"

TDetectorNoise WhiteInputNoise(double sigma);
// sigma^2 sum_j w_j w_{j+l} for l = 0 ... taps - 1.
TDetectorNoise EqualizedInputNoise(double sigma, std::span<const double> taps);
