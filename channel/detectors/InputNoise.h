#pragma once
// The noise at a detector's input, as the channels make it: white on the
// ideal channel; on a recording channel the whole disturbance the equaliser
// leaves, its noise, residual interference and jitter, at lags 0 ... 16.

#include "channel/detectors/Detector.h"
#include "channel/recording/Equalizer.h"

TDetectorNoise WhiteInputNoise(double sigma);
// R_e of channel/prediction/DisturbanceAutocorrelation.h for the design made with these settings.
TDetectorNoise RecordingInputNoise(const TEqualizerSettings& settings, const TEqualizerDesign& design);
