/*
 * Describes a detector's input noise by its autocorrelation: sigma squared at lag 0 when white,
 * otherwise the equaliser's disturbance.
 */
#include "channel/detectors/InputNoise.h"

#include "channel/prediction/DisturbanceAutocorrelation.h"

TDetectorNoise WhiteInputNoise(double sigma) { return {{sigma * sigma}}; }

TDetectorNoise RecordingInputNoise(const TEqualizerSettings& settings, const TEqualizerDesign& design) {
  return {DisturbanceAutocorrelation(settings, design, kDetectorDisturbanceLags)};
}
