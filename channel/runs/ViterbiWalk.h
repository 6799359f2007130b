#pragma once
// The Viterbi detector's add-compare-select on one run, kept step by step so
// that the detection window can walk through it a bit at a time: after step k
// (k samples read) each state's path metric, the two branches into it from
// time k - 1 with their branch metrics (y_k - level)^2 and which one it kept.
// Its last m steps read the tail, where only bits of 0 are written. At the end
// the traceback from state 0 is the detector's path.

#include <array>
#include <limits>
#include <span>
#include <vector>

#include "channel/runs/TargetTrellis.h"
#include "channel/targets/PartialResponseTarget.h"

constexpr double kUnreached = std::numeric_limits<double>::infinity();

struct TViterbiStep {
  std::vector<double> metrics;                  // each state's metric after the step; kUnreached for none
  std::vector<std::array<int, 2>> from;         // the two states a branch into each state leaves
  std::vector<std::array<double, 2>> branches;  // their branch metrics; kUnreached for a branch the tail forbids
  std::vector<int> kept;                        // which of the two each state kept: 0 or 1; -1 for none
};

struct TViterbiWalk {
  std::vector<double> start;        // the metrics at time 0: 0 in state 0, kUnreached elsewhere
  std::vector<TViterbiStep> steps;  // step k - 1 reads sample k - 1
  // The survivor of `state` after step `time` traced back to time 0 (time + 1 states).
  TTargetPath SurvivorOf(int time, int state) const;
  // The path that ends in state 0 after the last step: the detector's.
  TTargetPath Traceback() const { return SurvivorOf(static_cast<int>(steps.size()), 0); }
  // The latest time up to which the survivors of every state reached after `time` share one path.
  int MergeTime(int time) const;
};

// samples: the Nf data samples, then the m tail samples.
// Throws std::invalid_argument for fewer samples than m + 1.
TViterbiWalk WalkViterbi(const TPartialResponseTarget& target, std::span<const double> samples);
