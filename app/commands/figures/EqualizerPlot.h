#pragma once
// The equaliser's figure, three panels: the channel's bit response p(t) with
// its samples p_m; the equalised response f = w * p against the target's
// 1/2 g, both on the detector's time axis (k = 0 at the delay); and the
// frequency responses in dB over 0 ... 1/(2T): the equaliser W, the sampled
// channel P, their product and the target 1/2 G. With a noise predictor a
// fourth: the disturbance's spectrum before and after whitening.

#include <string>

#include "app/commands/sweeps/BerOutputFile.h"
#include "channel/prediction/NoisePredictor.h"
#include "channel/recording/Equalizer.h"

// Throws FileWriteError.
void WriteEqualizerPlot(const TEqualizerSettings& settings, const TEqualizerDesign& design,
                        const std::string& targetName, BerOutputFile& file, const TNoisePredictor* predictor = nullptr);
