#pragma once
// The detectors the program runs, by name. Each row says what its detector
// needs from a TDetectorContext and builds it; a new detector is one row and
// the file that builds it. The point runner, the detection window's runs, the
// trellis view, `detect` and the export's detect.csv all build their detector
// here.
//
//   viterbi    maximum-likelihood sequence detection on the target's trellis
//              (any target of memory 1 ... 4; the E2PR4 target runs its own
//              faster passes and frames without a tail)
//   threshold  each sample to the nearest E2PR4 level, the user bit from its
//              parity, its precoded bits undone from them (E2PR4 target only)

#include <memory>
#include <span>
#include <string_view>

#include "channel/detectors/Detector.h"

struct TDetectorNeeds {
  bool target = false;           // the context's target (every detector reads its levels)
  bool predictorMemory = false;  // a predictor memory of at least 1
  bool noise = false;            // the noise at the detector's input
};

struct TDetectorRow {
  std::string_view name;
  TDetectorNeeds needs;
  // Throws std::invalid_argument for a context it cannot run (a target it does not take).
  std::unique_ptr<TDetector> (*build)(const TDetectorContext& context);
};

std::span<const TDetectorRow> DetectorTable();

// The row of that name; throws std::invalid_argument for an unknown name.
const TDetectorRow& DetectorNamed(std::string_view name);

// The named detector built from the context; throws std::invalid_argument for an
// unknown name or a context that lacks what the row needs.
std::unique_ptr<TDetector> BuildDetector(std::string_view name, const TDetectorContext& context);

// The E2PR4 target, the ideal channel's, with its 0/1 levels.
TPartialResponseTarget E2pr4Target();
