#pragma once
// equalizer's lines about the detectors behind the equaliser, "name: value"
// as the rest, numbers in their shortest exact form. Always, for the plain
// detector on the target:
//   d2min (least squared distance on 0/1 levels, patterns up to 10 bits) and
//   snr_event_db (10 log10(eta_min / 4) with the whole disturbance R_e).
// With --predictor L, then: predictor_order, disturbance_autocorrelation
// R_e(0 ... L), predictor p_1 ... p_L ("none" at order 0),
// prediction_error_variance sigma_w^2, prediction_gain_db, event_gain_db,
// combined_target G = g (1 - P), combined_d2min, combined_snr_event_db (with
// the whitened R_w), and the unequalised channel's bound: channel_d2min
// (|2 p * eps|^2, patterns up to 8 bits) and channel_bound_snr_db (the SNR_p
// where Q(d_min / (2 sigma)) = 1e-4).

#include <string>

#include "channel/prediction/PredictorReport.h"

std::string TargetFiguresText(const TDetectorFigures& figures);
std::string PredictorText(const TPredictorReport& report, int order);
