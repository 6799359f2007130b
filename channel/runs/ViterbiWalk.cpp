/*
 * Runs the Viterbi algorithm on a target step by step and keeps every metric, branch and decision,
 * so that the walk can be shown. WalkViterbi chains the steps, each starting from the metrics of
 * the one before. SurvivorOf traces the stored decisions back, and MergeTime uses it to find where
 * the survivors come together.
 */
#include "channel/runs/ViterbiWalk.h"

#include <stdexcept>

namespace {

// The step into `state` (its newest bit in bit 0) from the states left by either oldest bit.
TViterbiStep Step(const TPartialResponseTarget& target, const std::vector<double>& before, double sample, bool tail) {
  const int states = target.States(), memory = target.Memory();
  TViterbiStep step{std::vector<double>(states, kUnreached), std::vector<std::array<int, 2>>(states),
                    std::vector<std::array<double, 2>>(states), std::vector<int>(states, -1)};
  for (int state = 0; state < states; ++state) {
    const int bit = state & 1;
    for (int oldest = 0; oldest <= 1; ++oldest) {
      // Undoes the shift into state: with memory 2, state 2 can come from 1 (oldest bit 0) or 3
      // (oldest bit 1).
      const int from = (state >> 1) | (oldest << (memory - 1));
      const double error = sample - target.BranchLevel(from, bit);
      step.from[state][oldest] = from;
      // The tail writes only 0s, so a branch with newest bit 1 is closed there.
      step.branches[state][oldest] = tail && bit ? kUnreached : error * error;
      const double metric = before[from] + step.branches[state][oldest];
      // The strict comparison keeps oldest bit 0 on a tie, and leaves kept at -1 for a state that
      // no open path reaches.
      if (metric < step.metrics[state]) step.metrics[state] = metric, step.kept[state] = oldest;
    }
  }
  return step;
}

}  // namespace

TViterbiWalk WalkViterbi(const TPartialResponseTarget& target, std::span<const double> samples) {
  const auto memory = static_cast<std::size_t>(target.Memory());
  if (samples.size() <= memory) throw std::invalid_argument("a run's walk needs more samples than the memory");
  TViterbiWalk walk;
  walk.start.assign(target.States(), kUnreached);
  // The history before the run is all zeros, so only state 0 is open at time 0.
  walk.start[0] = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    // The reference points into walk.steps, which may move when it grows; Step has finished
    // reading it before push_back runs.
    const std::vector<double>& before = k == 0 ? walk.start : walk.steps.back().metrics;
    walk.steps.push_back(Step(target, before, samples[k], k >= samples.size() - memory));
  }
  return walk;
}

TTargetPath TViterbiWalk::SurvivorOf(int time, int state) const {
  TTargetPath path(static_cast<std::size_t>(time) + 1, 0);
  path[time] = state;
  for (int t = time; t > 0; --t) {
    const TViterbiStep& step = steps[static_cast<std::size_t>(t - 1)];
    const int kept = step.kept[path[t]];
    // A state with no kept branch has no predecessor, so the path is filled with 0 from there
    // back.
    path[t - 1] = kept < 0 ? 0 : step.from[path[t]][kept];
  }
  return path;
}

int TViterbiWalk::MergeTime(int time) const {
  std::vector<TTargetPath> survivors;
  const std::vector<double>& metrics = time == 0 ? start : steps[static_cast<std::size_t>(time - 1)].metrics;
  // Unreached states are left out, since their filled-in paths are not survivors.
  for (int state = 0; state < static_cast<int>(metrics.size()); ++state)
    if (metrics[state] < kUnreached) survivors.push_back(SurvivorOf(time, state));
  // Searching backwards finds the latest shared time. After one data step, states 0 and 1 are both
  // open and differ at time 1, so the result is 0, the common start.
  for (int t = time; t > 0; --t) {
    bool shared = true;
    for (const TTargetPath& survivor : survivors) shared = shared && survivor[t] == survivors.front()[t];
    if (shared) return t;
  }
  return 0;
}
