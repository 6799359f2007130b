// The plain twin of the E2PR4 passes: one state at a time, the reference for
// the vector passes; and the trace backs every detector shares.
#include <algorithm>

#include "channel/detectors/ViterbiTrellis.h"

namespace trellis {

TTargetLevels E2pr4Levels() {
  TTargetLevels levels;
  levels.memory = kTargetMemory;
  for (int x = 0; x < 2; ++x)
    for (int n = 0; n < kTrellisStates; ++n) levels.level[x][n] = BranchLevel(n, x);
  return levels;
}

void ForwardScalar(const TTargetLevels&, std::span<const double> samples, std::uint16_t* decisions, double* metrics) {
  double current[kTrellisStates], next[kTrellisStates];
  // Only state 0 starts reachable. Infinity plus a finite square stays infinity, so a path from
  // another start state loses to one from state 0; where both are infinite the tie gives decision
  // 0.
  std::fill(current, current + kTrellisStates, kUnreachable);
  current[0] = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const double r = samples[k];
    std::uint16_t decision = 0;
    for (int n = 0; n < kTrellisStates; ++n) {
      const double d0 = r - BranchLevel(n, 0), d1 = r - BranchLevel(n, 1);
      const double m0 = current[n >> 1] + d0 * d0, m1 = current[(n >> 1) + 8] + d1 * d1;
      const bool one = m1 < m0;
      // Kept apart from current, which later states of this step still read: written in place,
      // state 1 would add to the new metric of state 0 instead of the old one.
      next[n] = one ? m1 : m0;
      decision |= static_cast<std::uint16_t>(one) << n;
    }
    decisions[k] = decision;
    std::copy(next, next + kTrellisStates, current);
    // Runs after samples 1023, 2047 and so on. One amount comes off all states, so the differences
    // that later comparisons rest on remain.
    if (k % kRenormalisePeriod == kRenormalisePeriod - 1) {
      const double lowest = *std::min_element(current, current + kTrellisStates);
      for (double& metric : current) metric -= lowest;
    }
  }
  std::copy(current, current + kTrellisStates, metrics);
}

int EndState(const double metrics[kTrellisStates], TTermination termination) {
  if (termination == TTermination::Terminated) return 0;
  return static_cast<int>(std::min_element(metrics, metrics + kTrellisStates) - metrics);
}

namespace {

template <int kMemory>
void TraceBackStates(const std::uint16_t* decisions, std::size_t steps, int endState, std::span<std::uint8_t> bits) {
  int state = endState;
  for (std::size_t k = steps; k-- > 0;) {
    // Here state is the one after step k, so its lowest bit is the bit of that step. Steps past
    // the end of bits are walked for their state but not written.
    if (k < bits.size()) bits[k] = static_cast<std::uint8_t>(state & 1);
    // With kMemory 4, state 5 goes back to 2, or to 10 when bit 5 of the decision word is set.
    state = (state >> 1) | (((decisions[k] >> state) & 1) << (kMemory - 1));
  }
}

}  // namespace

void TraceBack(int memory, const std::uint16_t* decisions, std::size_t steps, int endState,
               std::span<std::uint8_t> bits) {
  switch (memory) {
    case 1: return TraceBackStates<1>(decisions, steps, endState, bits);
    case 2: return TraceBackStates<2>(decisions, steps, endState, bits);
    case 3: return TraceBackStates<3>(decisions, steps, endState, bits);
    default: return TraceBackStates<4>(decisions, steps, endState, bits);
  }
}

void TraceBackPair(const std::uint16_t* const decisions[2], std::size_t steps, const int endStates[2],
                   std::span<std::uint8_t> firstBits, std::span<std::uint8_t> secondBits) {
  int first = endStates[0], second = endStates[1];
  for (std::size_t k = steps; k-- > 0;) {
    // The size of firstBits bounds both writes, so secondBits must be at least as long.
    if (k < firstBits.size()) {
      firstBits[k] = static_cast<std::uint8_t>(first & 1);
      secondBits[k] = static_cast<std::uint8_t>(second & 1);
    }
    first = (first >> 1) | (((decisions[0][k] >> first) & 1) << 3);
    second = (second >> 1) | (((decisions[1][k] >> second) & 1) << 3);
  }
}

}  // namespace trellis
