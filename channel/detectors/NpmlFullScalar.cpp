// The plain twin of the full-state noise-predictive trellis: one state at a
// time, the reference for the vector passes; and its level table, end state
// and trace back.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "channel/detectors/NpmlTrellis.h"

namespace npml {

namespace {

// State n holds the last kMemory bits, the newest in bit 0. Its predecessors are n >> 1, whose
// oldest bit was 0, and that plus kHalf, whose oldest bit was 1: with kMemory 2, state 3 is
// reached from 1 and 3. Bit n of a step's decision word says which of the two won.
template <int kMemory>
void ForwardStates(const TFullLevels& levels, std::span<const double> whitened, std::uint64_t* decisions,
                   double metrics[kMaxFullStates]) {
  constexpr int kStates = 1 << kMemory, kHalf = kStates / 2;
  double current[kStates], next[kStates];
  std::fill(current, current + kStates, trellis::kUnreachable);
  // Only state 0 starts finite, so each survivor begins with zeros before the frame.
  current[0] = 0;
  for (std::size_t k = 0; k < whitened.size(); ++k) {
    const double r = whitened[k];
    std::uint64_t decision = 0;
    for (int n = 0; n < kStates; ++n) {
      const double d0 = r - levels.level[0][n], d1 = r - levels.level[1][n];
      const double m0 = current[n >> 1] + d0 * d0, m1 = current[(n >> 1) + kHalf] + d1 * d1;
      // The strict compare leaves a tie, two infinite metrics included, with the predecessor whose
      // oldest bit is 0; the vector passes must break ties alike.
      const bool one = m1 < m0;
      next[n] = one ? m1 : m0;
      decision |= static_cast<std::uint64_t>(one) << n;
    }
    decisions[k] = decision;
    std::copy(next, next + kStates, current);
    // One amount taken off each metric leaves their differences alone, bar rounding, and keeps the
    // sums small on a long frame; an infinite metric stays infinite. The vector passes do it at
    // the same steps, so that their roundings agree.
    if (k % trellis::kRenormalisePeriod == trellis::kRenormalisePeriod - 1) {
      const double lowest = *std::min_element(current, current + kStates);
      for (double& metric : current) metric -= lowest;
    }
  }
  // The unused entries are filled too, because FullEndState searches the whole array without
  // knowing the memory.
  std::fill(metrics, metrics + kMaxFullStates, trellis::kUnreachable);
  std::copy(current, current + kStates, metrics);
}

// The state after step k carries bit k in its lowest place; shifting it out and putting the
// decision in the top place gives the predecessor. With kMemory 2, state 2 whose decision bit is 1
// yields bit 0 and leads back to state 3.
template <int kMemory>
void TraceBackStates(const std::uint64_t* decisions, std::size_t steps, int endState, std::span<std::uint8_t> bits) {
  int state = endState;
  for (std::size_t k = steps; k-- > 0;) {
    // Steps past the end of bits are walked for their state but not written.
    if (k < bits.size()) bits[k] = static_cast<std::uint8_t>(state & 1);
    state = (state >> 1) | static_cast<int>(((decisions[k] >> state) & 1) << (kMemory - 1));
  }
}

}  // namespace

// Levels are indexed by the predecessor's oldest bit x and the arriving state n, as the forward
// passes read them: with memory 3, x = 1 and n = 5 mean predecessor 6 taking a new bit 1.
TFullLevels FullLevels(const TPartialResponseTarget& combined) {
  const int memory = combined.Memory();
  if (memory < 1 || memory > kMaxFullMemory)
    throw std::invalid_argument("the full-state trellis has 2 ... " + std::to_string(kMaxFullStates) + " states");
  TFullLevels levels;
  levels.memory = memory;
  const int half = 1 << (memory - 1);
  for (int x = 0; x < 2; ++x)
    for (int n = 0; n < 2 * half; ++n) levels.level[x][n] = combined.BranchLevel((n >> 1) + half * x, n & 1);
  return levels;
}

// Turns the run-time memory into a template argument; default stands for memory 6, so levels must
// have come through the range check of FullLevels.
void ForwardFullScalar(const TFullLevels& levels, std::span<const double> whitened, std::uint64_t* decisions,
                       double* metrics) {
  switch (levels.memory) {
    case 1: return ForwardStates<1>(levels, whitened, decisions, metrics);
    case 2: return ForwardStates<2>(levels, whitened, decisions, metrics);
    case 3: return ForwardStates<3>(levels, whitened, decisions, metrics);
    case 4: return ForwardStates<4>(levels, whitened, decisions, metrics);
    case 5: return ForwardStates<5>(levels, whitened, decisions, metrics);
    default: return ForwardStates<6>(levels, whitened, decisions, metrics);
  }
}

// Among equal metrics the lowest state wins.
int FullEndState(const double metrics[kMaxFullStates], TTermination termination) {
  if (termination == TTermination::Terminated) return 0;
  return static_cast<int>(std::min_element(metrics, metrics + kMaxFullStates) - metrics);
}

void FullTraceBack(int memory, const std::uint64_t* decisions, std::size_t steps, int endState,
                   std::span<std::uint8_t> bits) {
  switch (memory) {
    case 1: return TraceBackStates<1>(decisions, steps, endState, bits);
    case 2: return TraceBackStates<2>(decisions, steps, endState, bits);
    case 3: return TraceBackStates<3>(decisions, steps, endState, bits);
    case 4: return TraceBackStates<4>(decisions, steps, endState, bits);
    case 5: return TraceBackStates<5>(decisions, steps, endState, bits);
    default: return TraceBackStates<6>(decisions, steps, endState, bits);
  }
}

}  // namespace npml
