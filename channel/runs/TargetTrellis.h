#pragma once
// The trellis of one run on a target, as the detection window draws it for a
// recording channel: the survivor of every state at the end of the data
// (time Nf) traced back to the start, its tail of 0s appended, and the
// maximum-likelihood path, ending in state 0 after the tail. The survivors
// keep the target detector's decisions (TargetViterbi.h); the best path is the
// seam's Viterbi detector's.

#include <span>
#include <vector>

#include "channel/targets/PartialResponseTarget.h"

// A path: its state at each time 0 ... Nf + m, state 0 at time 0.
using TTargetPath = std::vector<int>;

struct TTargetTrellis {
  std::vector<TTargetPath> survivors;  // the survivor of state s at time Nf at index s
  TTargetPath best;
};

// samples: the Nf data samples, then the m tail samples.
// Throws std::invalid_argument for a target of memory outside 1 ... 4 or fewer samples than m + 1.
TTargetTrellis BuildTargetTrellis(const TPartialResponseTarget& target, std::span<const double> samples);

// The path of written bits c (Nf of them) from state 0, the tail of m 0s appended.
TTargetPath PathOfWrittenBits(std::span<const std::uint8_t> written, int memory);
