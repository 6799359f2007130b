// The plain twin of the target trellis: one state at a time, the reference for
// the vector passes, with the number of states fixed at compile time.
#include <algorithm>

#include "channel/detectors/ViterbiTrellis.h"

namespace trellis {

namespace {

// Add-compare-select over 2^kMemory states: bit 0 of n is the new bit, so with kMemory = 2 state 3
// is reached from states 1 and 3.
template <int kMemory>
void ForwardStates(const TTargetLevels& levels, std::span<const double> samples, std::uint16_t* decisions,
                   double metrics[kTrellisStates]) {
  constexpr int kStates = 1 << kMemory, kHalf = kStates / 2;
  double current[kStates], next[kStates];
  std::fill(current, current + kStates, kUnreachable);
  current[0] = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const double r = samples[k];
    std::uint16_t decision = 0;
    for (int n = 0; n < kStates; ++n) {
      const double d0 = r - levels.level[0][n], d1 = r - levels.level[1][n];
      const double m0 = current[n >> 1] + d0 * d0, m1 = current[(n >> 1) + kHalf] + d1 * d1;
      // Strictly smaller: equal metrics keep x = 0, as the vector passes' less-than compare does.
      const bool one = m1 < m0;
      next[n] = one ? m1 : m0;
      decision |= static_cast<std::uint16_t>(one) << n;
    }
    decisions[k] = decision;
    // The step writes to next because states 2j and 2j + 1 read the same two old metrics.
    std::copy(next, next + kStates, current);
    // Taking one amount off all states keeps their differences, up to rounding; the vector passes
    // do it at the same steps so that their rounding agrees.
    if (k % kRenormalisePeriod == kRenormalisePeriod - 1) {
      const double lowest = *std::min_element(current, current + kStates);
      for (double& metric : current) metric -= lowest;
    }
  }
  // Callers hand over kTrellisStates entries whatever the memory, so those beyond kStates are
  // marked unreachable.
  std::fill(metrics, metrics + kTrellisStates, kUnreachable);
  std::copy(current, current + kStates, metrics);
}

}  // namespace

void ForwardTargetScalar(const TTargetLevels& levels, std::span<const double> samples, std::uint16_t* decisions,
                         double metrics[kTrellisStates]) {
  switch (levels.memory) {
    case 1: return ForwardStates<1>(levels, samples, decisions, metrics);
    case 2: return ForwardStates<2>(levels, samples, decisions, metrics);
    case 3: return ForwardStates<3>(levels, samples, decisions, metrics);
    default: return ForwardStates<4>(levels, samples, decisions, metrics);
  }
}

}  // namespace trellis
