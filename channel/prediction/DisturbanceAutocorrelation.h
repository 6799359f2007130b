#pragma once
// The disturbance at the detector's input on a recording channel, e_k = z_k - y_k,
// as a stationary process: the electronic noise through the taps, the residual
// interference h = w * p - g/2 (g/2 placed at the delay) acting on i.i.d. +-1
// data, and the first-order jitter through w * q. The three are uncorrelated, so
//   R_e(l) = sigma_d^2 sum_j w_j w_{j+l} + sum_n h_n h_{n+l} + 1/2 sigma_j^2 sum_n (w*q)_n (w*q)_{n+l}
// with sigma_d^2 the noise the equaliser was designed for: predictor and
// equaliser assume one channel. R_e(0) is the design's MSE.

#include <vector>

#include "channel/recording/Equalizer.h"

// The lags a detector is told of: 0 ... 16, enough for a predictor of any order and its whitened correlation.
constexpr int kDetectorDisturbanceLags = 17;

// R_e(0) ... R_e(lags - 1); zero past the span of DisturbanceSpan.
std::vector<double> DisturbanceAutocorrelation(const TEqualizerSettings& settings, const TEqualizerDesign& design,
                                               int lags);

// The lags past which R_e is zero: the length of h's support.
int DisturbanceSpan(const TEqualizerSettings& settings, const TEqualizerDesign& design);

// The autocorrelation of the prediction error w_k = e_k - sum_i p_i e_{k-i} at
// lags 0 ... disturbance.size() - 1 - order, from R_e at lags 0 ... disturbance.size() - 1.
std::vector<double> WhitenedAutocorrelation(const std::vector<double>& disturbance,
                                            const std::vector<double>& coefficients);
