/*
 * Builds the survivors of a run's trellis on a target, and its best path, for drawing. One forward
 * pass stores a decision for each state and step, and TraceBack follows these from every state at
 * the end of the data. The best path comes from the detector's bits instead, through
 * PathOfWrittenBits.
 */
#include "channel/runs/TargetTrellis.h"

#include <cstdint>
#include <stdexcept>

#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/TargetViterbi.h"

namespace {

// The mask drops the oldest bit, leaving the newest memory bits with the latest in bit 0.
int Next(int state, int bit, int memory) { return ((state << 1) | bit) & ((1 << memory) - 1); }

// The path ending in `end` at time `time`, traced back through the decisions.
TTargetPath TraceBack(const std::vector<std::uint16_t>& decisions, int memory, std::size_t time, int end,
                      std::size_t times) {
  TTargetPath path(times, 0);
  path[time] = end;
  // The decision bit restores the oldest bit that the step shifted out. With memory 2, state 2
  // came from state 1 if its decision is 0 and from state 3 if it is 1.
  for (std::size_t t = time; t > 0; --t)
    path[t - 1] = (path[t] >> 1) | (((decisions[t - 1] >> path[t]) & 1) << (memory - 1));
  // Shifting in a 0 for each tail step brings the path to state 0 at the end.
  for (std::size_t t = time; t + 1 < times; ++t) path[t + 1] = Next(path[t], 0, memory);
  return path;
}

}  // namespace

TTargetTrellis BuildTargetTrellis(const TPartialResponseTarget& target, std::span<const double> samples) {
  const trellis::TTargetLevels levels = TrellisLevels(target);
  const int memory = levels.memory;
  if (samples.size() <= static_cast<std::size_t>(memory))
    throw std::invalid_argument("a run's trellis needs more samples than the target's memory");
  // One word a step, one bit a state, which is enough for the 16 states of memory 4.
  std::vector<std::uint16_t> decisions(samples.size());
  double metrics[kTrellisStates];
  trellis::ForwardTargetScalar(levels, samples, decisions.data(), metrics);
  const std::size_t times = samples.size() + 1, dataEnd = samples.size() - static_cast<std::size_t>(memory);
  TTargetTrellis out;
  for (int state = 0; state < (1 << memory); ++state)
    out.survivors.push_back(TraceBack(decisions, memory, dataEnd, state, times));
  // The maximum-likelihood path is the detector's, as every other view of the run reads it.
  std::vector<std::uint8_t> detected(dataEnd);
  // The output is sized to the data alone; PathOfWrittenBits adds the tail.
  BuildDetector("viterbi", {target})->Detect({samples, detected});
  out.best = PathOfWrittenBits(detected, memory);
  return out;
}

TTargetPath PathOfWrittenBits(std::span<const std::uint8_t> written, int memory) {
  TTargetPath path(written.size() + static_cast<std::size_t>(memory) + 1, 0);
  for (std::size_t k = 0; k + 1 < path.size(); ++k)
    path[k + 1] = Next(path[k], k < written.size() ? written[k] & 1 : 0, memory);
  return path;
}
