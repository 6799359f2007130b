#pragma once
// The equaliser figure's panel for a noise predictor: the power spectrum of
// the disturbance at the detector's input, S_e(f) = sum_l R_e(l) e^{-i 2 pi f l},
// and of the prediction error, S_e(f) |1 - P(f)|^2, in dB over 0 ... 1/(2T).
// Whitening flattens the second toward its variance sigma_w^2.

#include "app/commands/figures/Chart.h"
#include "channel/prediction/NoisePredictor.h"
#include "channel/recording/Equalizer.h"

TChartPanel DisturbanceSpectrumPanel(const TEqualizerSettings& settings, const TEqualizerDesign& design,
                                     const TNoisePredictor& predictor);
