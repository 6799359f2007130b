#pragma once
// The detectors of a `ber --detector` sweep over a recording channel: the
// refusal up front of one that cannot run on a target, and the figures a
// point's row prints of its detector.

#include <string>

#include "app/commands/sweeps/DensityBerRequest.h"
#include "app/commands/sweeps/SweepRow.h"
#include "channel/ber/PointRunner.h"

// Each detector built on each target's first point (first density, first SNR): empty,
// or one line naming the detector and target it cannot run on (too many states, a
// target it does not take).
std::string CheckSweepDetectors(const BerRequest& ber, const TDensityBerRequest& density);

// Whether the detector gives an LLR a bit (its row's counts fill absLlrSum and llrSignErrors).
bool IsSoftDetector(const TDetectorChoice& detector);

// The predictor's and target's figures of a point's detector, as designed at the
// point's SNR: a plain detector's on g with R_e, a predictive one's on G = g (1 - P)
// with R_w (at order 0 the same). Throws what ReportPredictor throws.
TDetectorColumns DetectorColumnsOf(const TPointSettings& settings);

// A soft detector's mean |LLR| over the counts' bits (0 without bits), set into the columns.
void SetSoftColumns(TDetectorColumns& columns, const TPointCounts& counts);
