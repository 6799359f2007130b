#pragma once
// What an equaliser's taps do at an operating point: noise gain, the MSE split
// into noise, residual ISI and first-order jitter, the SNR figures and the
// colouring of the noise it passes. Used by the design and by anyone who
// evaluates a design at another noise than it was made for.

#include "channel/recording/Equalizer.h"

// Fills every report field of `design` from its delay, taps and target.
// bitResponse: p_m; transitionSlope: q_m (used only for jitter > 0).
void FillEqualizerReport(const TSampledResponse& bitResponse, const TSampledResponse& transitionSlope, double sigma,
                         double jitter, TEqualizerDesign& design);
