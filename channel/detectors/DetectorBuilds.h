#pragma once
// The builders behind the detector table's rows, one file each.

#include <memory>

#include "channel/detectors/Detector.h"

// ViterbiSeam.cpp: the Viterbi detector on the context's target.
std::unique_ptr<TDetector> BuildViterbiDetector(const TDetectorContext& context);
// ThresholdSeam.cpp: the threshold detector of the E2PR4 target.
std::unique_ptr<TDetector> BuildThresholdDetector(const TDetectorContext& context);
// NpmlSeam.cpp: the noise-predictive detector, its predictor designed from the context's noise.
std::unique_ptr<TDetector> BuildNpmlDetector(const TDetectorContext& context);
// BcjrSeam.cpp: the soft-output detector, its predictor designed from the context's noise.
std::unique_ptr<TDetector> BuildBcjrDetector(const TDetectorContext& context);
