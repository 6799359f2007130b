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
//   npml       noise-predictive: a predictor of order L designed from the noise
//              at the detector's input, then Viterbi on the combined target
//              (full, 2^(m+L) <= 64 states, the default while m + L <= 6) or on
//              the target with a prediction along each survivor (survivor)
//   bcjr       soft output: each data bit's a-posteriori LLR on the full-state
//              trellis of g (1 - P(D)) with a noise predictor of order 0 ... 8
//              (at most 64 states), forms maxlog (default) and logmap; takes
//              a-priori values (BcjrDetector.h)

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "channel/detectors/Detector.h"
#include "channel/prediction/NoisePredictor.h"  // kMaxPredictorOrder

struct TDetectorNeeds {
  bool target = false;  // the context's target (every detector reads its levels)
  bool noise = false;   // the disturbance at the detector's input
};

struct TDetectorRow {
  std::string_view name;
  TDetectorNeeds needs;
  bool takesOrder = false;                       // a predictor order, 0 ... kMaxPredictorOrder
  std::span<const std::string_view> forms = {};  // the forms it builds, the default first; none: one form
  bool softOutput = false;                       // its detectors give each data bit's LLR
  // Throws std::invalid_argument for a context it cannot run (a target it does not take).
  std::unique_ptr<TDetector> (*build)(const TDetectorContext& context) = nullptr;
};

std::span<const TDetectorRow> DetectorTable();

// A detector as the user names it: its row, then its predictor order and form
// where the row takes them, each after a colon ("viterbi", "npml:2",
// "npml:2:survivor", "bcjr:logmap").
struct TDetectorChoice {
  std::string row;
  int predictorOrder = 0;
  std::string form = {};  // empty: the row's default

  // The name back as the user would write it, the order and form only where given.
  std::string Text() const;
  // The samples of the quiet medium the detector reads on either side of a frame: its predictor order, if it takes one.
  int SamplesAround() const;
};

// Throws std::invalid_argument with one line for the user: an unknown row, an
// order the row does not take or outside 0 ... kMaxPredictorOrder, an unknown form.
TDetectorChoice ParseDetectorChoice(std::string_view text);

// The row of that name; throws std::invalid_argument for an unknown name.
const TDetectorRow& DetectorNamed(std::string_view name);

// The named detector built from the context; throws std::invalid_argument for an
// unknown name or a context that lacks what the row needs.
std::unique_ptr<TDetector> BuildDetector(std::string_view name, const TDetectorContext& context);
// The chosen detector, its order and form put into the context.
std::unique_ptr<TDetector> BuildDetector(const TDetectorChoice& choice, TDetectorContext context);

// The E2PR4 target, the ideal channel's, with its 0/1 levels.
TPartialResponseTarget E2pr4Target();
