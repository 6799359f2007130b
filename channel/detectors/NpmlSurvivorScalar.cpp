// The plain twin of the per-survivor noise-predictive trellis: one state at a
// time, each with its survivor's last L disturbance estimates; the reference
// for the vector passes.
#include <algorithm>

#include "channel/detectors/NpmlTrellis.h"

namespace npml {

namespace {

// z begins L samples before the frame, so z[order + k] is z_k and z must hold at least order
// samples. Unlike the full form, the branch metric depends on the predecessor's own past through
// its prediction q.
template <int kMemory>
void SurvivorStates(const TSurvivorTrellis& trellis, std::span<const double> z, std::size_t knownZerosFrom,
                    std::uint16_t* decisions, double metrics[kTrellisStates]) {
  constexpr int kStates = 1 << kMemory, kHalf = kStates / 2;
  const int order = trellis.order;
  const double* const level0 = trellis.levels.level[0];
  const double* const level1 = trellis.levels.level[1];
  double current[kStates], next[kStates];
  // estimates[s][i - 1]: e^_{k-i} of the survivor of s.
  double estimates[kStates][kMaxPredictorOrder] = {}, nextEstimates[kStates][kMaxPredictorOrder] = {};
  std::fill(current, current + kStates, trellis::kUnreachable);
  current[0] = 0;
  // The path before the frame is all zeros, so its disturbance is the sample less level0[0]. With
  // order 2, z[1] gives the estimate one step back and z[0] the one two steps back.
  for (int i = 1; i <= order; ++i) estimates[0][i - 1] = z[order - i] - level0[0];
  const std::size_t steps = z.size() - order;
  for (std::size_t k = 0; k < steps; ++k) {
    const double r = z[order + k];
    double residual[kStates];  // z_k - q of each predecessor
    for (int s = 0; s < kStates; ++s) {
      double q = 0;
      if (order > 0) q = trellis.coefficients[0] * estimates[s][0];
      // The products are summed from the newest estimate to the oldest; the vector passes add in
      // this order too, since another could round differently.
      for (int i = 1; i < order; ++i) q += trellis.coefficients[i] * estimates[s][i];
      residual[s] = r - q;
    }
    std::uint16_t decision = 0;
    for (int n = 0; n < kStates; ++n) {
      const int from0 = n >> 1, from1 = from0 + kHalf;
      // The residual is taken from the predecessor, the level from the arriving branch.
      const double d0 = residual[from0] - level0[n], d1 = residual[from1] - level1[n];
      const double m0 = current[from0] + d0 * d0, m1 = current[from1] + d1 * d1;
      const bool one = m1 < m0;
      next[n] = one ? m1 : m0;
      decision |= static_cast<std::uint16_t>(one) << n;
      const int from = one ? from1 : from0;
      // The new estimate is the whole disturbance, r less the level, not the residual: the
      // prediction must not be taken off it.
      if (order > 0) nextEstimates[n][0] = r - (one ? level1[n] : level0[n]);
      // The winner's older estimates move one place back. They go to a second array because each
      // state's row is still to be read by its other successor.
      for (int i = 1; i < order; ++i) nextEstimates[n][i] = estimates[from][i - 1];
    }
    // During these steps the new bit is known to be 0, so odd states are ruled out: from 100 with
    // order 4, steps 100 ... 103. Subtracting after the first test avoids the overflow that
    // knownZerosFrom + order could meet.
    if (k >= knownZerosFrom && k - knownZerosFrom < static_cast<std::size_t>(order))
      for (int n = 1; n < kStates; n += 2) next[n] = trellis::kUnreachable;
    decisions[k] = decision;
    std::copy(next, next + kStates, current);
    std::copy(&nextEstimates[0][0], &nextEstimates[0][0] + kStates * kMaxPredictorOrder, &estimates[0][0]);
    if (k % trellis::kRenormalisePeriod == trellis::kRenormalisePeriod - 1) {
      const double lowest = *std::min_element(current, current + kStates);
      for (double& metric : current) metric -= lowest;
    }
  }
  // The caller's array is filled to kTrellisStates whatever the memory, the unused entries
  // infinite.
  std::fill(metrics, metrics + kTrellisStates, trellis::kUnreachable);
  std::copy(current, current + kStates, metrics);
}

}  // namespace

// default stands for memory 4, the largest this trellis takes.
void ForwardSurvivorScalar(const TSurvivorTrellis& trellis, std::span<const double> z, std::size_t knownZerosFrom,
                           std::uint16_t* decisions, double* metrics) {
  switch (trellis.levels.memory) {
    case 1: return SurvivorStates<1>(trellis, z, knownZerosFrom, decisions, metrics);
    case 2: return SurvivorStates<2>(trellis, z, knownZerosFrom, decisions, metrics);
    case 3: return SurvivorStates<3>(trellis, z, knownZerosFrom, decisions, metrics);
    default: return SurvivorStates<4>(trellis, z, knownZerosFrom, decisions, metrics);
  }
}

}  // namespace npml
