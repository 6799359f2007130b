#pragma once
// The trellis the Viterbi detector walks, on any target of memory m = 1 ... 4
// (2^m states), and its passes. State s = c[k-1] + 2 c[k-2] + ... + 2^(m-1) c[k-m]
// before sample k; the new bit c[k] leads to state n = c[k] + 2 (s mod 2^(m-1)).
// Of the two predecessors (n >> 1) + 2^(m-1) x of n, x = c[k-m], the one with
// the smaller metric survives (x = 0 on a tie), and bit n of the step's decision
// word is its x. Every pass does the same arithmetic in the same order (r - level,
// its square, the predecessor's metric plus it, m1 < m0), so all give the same
// bits. The E2PR4 target (m = 4, levels -3 ... +3) has passes of its own, its
// levels built in; the passes of any target read them from TTargetLevels.

#include <cstdint>
#include <limits>
#include <span>

#include "channel/simulator/ChannelModel.h"

enum class TTermination { Terminated, Unterminated };

// States of the largest trellis: the E2PR4 target's memory, the last four precoded bits.
constexpr int kTrellisStates = 1 << kTargetMemory;

namespace trellis {

// Metrics are lowered by their minimum every so many steps, so they stay small and exact over long inputs.
constexpr int kRenormalisePeriod = 1024;
constexpr double kUnreachable = std::numeric_limits<double>::infinity();

// The E2PR4 noiseless sample of the branch into state n from predecessor (n >> 1) + 8x.
constexpr double BranchLevel(int n, int x) { return (n & 1) + 2 * ((n >> 1) & 1) - 2 * ((n >> 3) & 1) - x; }

struct TTargetLevels {
  int memory = 0;
  // level[x][n]: the noiseless sample of the branch into n from (n >> 1) + 2^(m-1) x; unused states hold 0.
  alignas(64) double level[2][kTrellisStates] = {};
};

// The E2PR4 target's levels, the table of BranchLevel.
TTargetLevels E2pr4Levels();

// Forward passes: decisions[k] for every sample; metrics receive the final metrics of
// all kTrellisStates states (those a smaller trellis lacks are unreachable).
using TForward = void(const TTargetLevels& levels, std::span<const double> samples, std::uint16_t* decisions,
                      double* metrics);
// Several sequences of one length side by side (two or four, as the pass's name says):
// more steps under way hide more of each step's latency.
using TForwardFrames = void(const TTargetLevels& levels, const std::span<const double>* samples,
                            std::uint16_t* const* decisions, double* const* metrics);

// The E2PR4 passes: levels must be E2pr4Levels(); they read none of it.
TForward ForwardScalar, ForwardAvx2, ForwardAvx512;
TForwardFrames ForwardAvx512Pair, ForwardAvx512Quad;
// The passes of any target.
TForward ForwardTargetScalar, ForwardTargetAvx2, ForwardTargetAvx512;
TForwardFrames ForwardTargetAvx512Pair, ForwardTargetAvx512Quad;

// The scalar twin of a pass of kFrames sequences: `forward` on each alone.
template <TForward* forward, int kFrames>
void EachAlone(const TTargetLevels& levels, const std::span<const double>* samples, std::uint16_t* const* decisions,
               double* const* metrics) {
  for (int f = 0; f < kFrames; ++f) forward(levels, samples[f], decisions[f], metrics[f]);
}

// The end state: 0 when terminated, else the best (the lowest-numbered of equals).
int EndState(const double metrics[kTrellisStates], TTermination termination);

// Follows the decisions of a 2^memory-state trellis back from endState and writes the first bits.size() bits.
void TraceBack(int memory, const std::uint16_t* decisions, std::size_t steps, int endState,
               std::span<std::uint8_t> bits);

// The E2PR4 trace back of two sequences of one length, side by side.
using TTraceBackPair = void(const std::uint16_t* const decisions[2], std::size_t steps, const int endStates[2],
                            std::span<std::uint8_t> firstBits, std::span<std::uint8_t> secondBits);
// The scalar pass, and its vector twin with both frames in one register.
TTraceBackPair TraceBackPair, TraceBackPairAvx512;

}  // namespace trellis
