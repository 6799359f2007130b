#pragma once
// The seam every detector plugs into. A detector reads one frame's detector
// input (the samples on its target's trellis: the frame's data samples, then,
// for a terminated frame, the m tail samples that end it in state 0) and
// decides the frame's written bits c_k (for the ideal channel, its precoded
// bits). A soft-output detector also gives one soft value a bit where the
// caller leaves room for them.
//
// What a detector is built from is a TDetectorContext: the target, a predictor
// order, the detector's form and the disturbance at the detector's input; each row of the detector table
// (DetectorTable.h) says which of them it needs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "channel/detectors/Detection.h"  // TTermination
#include "channel/targets/PartialResponseTarget.h"

// One frame for a detector. decisions holds the frame's data bits: the input
// less the target's m tail samples when terminated, every sample when not.
struct TDetectorFrame {
  std::span<const double> input;
  std::span<std::uint8_t> decisions;
  // Room for one soft value a bit, log(P(c_k = 1) / P(c_k = 0)); empty when not wanted.
  // A detector without soft output leaves it as it is.
  std::span<double> soft = {};
  // The samples on either side of the input, for a detector that looks past
  // it (a noise predictor reads L samples of the quiet medium on each side):
  // before[i] comes before.size() - i samples ahead of input[0], after[i] is
  // i + 1 samples after the input's last. Empty where the source has none.
  std::span<const double> before = {}, after = {};
  // What is known of the data bits before detection, log(P(c_k = 1) / P(c_k = 0))
  // a bit; empty: nothing (every bit equally likely). Only a soft-output
  // detector reads it.
  std::span<const double> apriori = {};
};

class TDetector {
 public:
  virtual ~TDetector() = default;

  // Throws std::invalid_argument when the sizes do not match or the termination is one it cannot run.
  virtual void Detect(const TDetectorFrame& frame, TTermination termination = TTermination::Terminated) = 0;
  // Frames of one length side by side where the detector has a faster pass for
  // them, with the same decisions as one after another.
  virtual void DetectSideBySide(std::span<const TDetectorFrame> frames,
                                TTermination termination = TTermination::Terminated) {
    for (const TDetectorFrame& frame : frames) Detect(frame, termination);
  }
  // How many frames DetectSideBySide runs at once at its fastest.
  virtual int SideBySide() const { return 1; }
  virtual bool GivesSoftValues() const { return false; }
};

// The noise at the detector's input, a stationary Gaussian process: its
// autocorrelation at lags 0, 1, ... (lag 0: its variance).
struct TDetectorNoise {
  std::vector<double> autocorrelation;
};

// What a detector may be built from.
struct TDetectorContext {
  TPartialResponseTarget target;
  int predictorOrder = 0;  // a noise-predictive detector's predictor order L
  std::string form = {};   // the form of the detector's row to build; empty: the row's default
  // The disturbance at the detector's input (noise, and on a recording channel
  // the residual interference and the jitter the equaliser leaves); none:
  // unknown (a run without noise, or samples read from a file).
  std::optional<TDetectorNoise> noise = std::nullopt;
};
