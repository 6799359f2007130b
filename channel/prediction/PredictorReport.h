#pragma once
// The figures of a noise predictor attached to an equaliser's design: the
// disturbance before and after whitening, the predictor, how much power it
// removes, the combined target it makes and two distance figures of each
// detector, the plain one on g (disturbance R_e) and the noise-predictive one
// on G = g (1 - P) (disturbance R_w, the prediction error's autocorrelation).
// The unequalised channel's own minimum-distance limit comes with them.

#include "channel/prediction/ChannelDistanceBound.h"
#include "channel/prediction/NoisePredictor.h"
#include "channel/recording/Equalizer.h"

// Patterns up to this many bits for the targets' least distances.
constexpr int kDistancePatternBits = 10;

struct TDetectorFigures {
  double distanceSquared = 0;  // d^2_min of the target on 0/1 levels, patterns up to 10 bits
  double eventFigure = 0;      // eta_min over patterns up to 8 bits, with the detector's disturbance
  double eventSnrDb = 0;       // 10 log10(eta_min / 4)
};

struct TPredictorReport {
  std::vector<double> disturbance;  // R_e(0), R_e(1), ...
  TNoisePredictor predictor;
  std::vector<double> whitened;  // R_w(0), R_w(1), ...; R_w(0) = sigma_w^2
  double predictionGainDb = 0;   // 10 log10(R_e(0) / sigma_w^2)
  TPartialResponseTarget combined;
  TDetectorFigures plain, predictive;  // on g with R_e, on G with R_w
  double eventGainDb = 0;              // 10 log10(eta_min on G / eta_min on g)
  TChannelDistanceBound channelBound;
};

// Throws std::invalid_argument for an order outside 0 ... kMaxPredictorOrder and TIllConditionedPredictor.
TPredictorReport ReportPredictor(const TEqualizerSettings& settings, const TEqualizerDesign& design, int order);

// The plain detector's figures alone: d^2_min of the design's target and its event SNR with R_e.
TDetectorFigures ReportTarget(const TEqualizerSettings& settings, const TEqualizerDesign& design);
