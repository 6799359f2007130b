#pragma once
// The trellis both Viterbi detectors walk, and the steps they share. State
// s = b[k-1] + 2 b[k-2] + 4 b[k-3] + 8 b[k-4] before sample k; the new bit b[k]
// leads to state n = b[k] + 2 (s mod 8). Of the two predecessors (n >> 1) + 8x of
// n, x = b[k-4], the one with the smaller metric survives (x = 0 on a tie), and
// bit n of the step's decision word is its x. Both detectors do the same
// arithmetic in the same order, so they give the same bits.

#include <cstdint>
#include <limits>
#include <span>

#include "channel/Detection.h"

namespace trellis {

// Metrics are lowered by their minimum every so many steps, so they stay small and exact over long inputs.
constexpr int kRenormalisePeriod = 1024;
constexpr double kUnreachable = std::numeric_limits<double>::infinity();

// The noiseless sample of the branch into state n from predecessor (n >> 1) + 8x.
constexpr double BranchLevel(int n, int x) { return (n & 1) + 2 * ((n >> 1) & 1) - 2 * ((n >> 3) & 1) - x; }

// Forward passes: decisions[k] for every sample; metrics receive the final state metrics.
void ForwardScalar(std::span<const double> samples, std::uint16_t* decisions, double metrics[kTrellisStates]);
void ForwardAvx2(std::span<const double> samples, std::uint16_t* decisions, double metrics[kTrellisStates]);
void ForwardAvx512(std::span<const double> samples, std::uint16_t* decisions, double metrics[kTrellisStates]);

// Two sequences of one length, detected side by side.
struct TSequencePair {
  std::span<const double> first, second;
};
void ForwardAvx512Pair(TSequencePair samples, std::uint16_t* const decisions[2], double* const metrics[2]);
// Four sequences of one length side by side: more steps under way hide more of each step's latency.
void ForwardAvx512Quad(const std::span<const double> samples[4], std::uint16_t* const decisions[4],
                       double* const metrics[4]);

// The end state: 0 when terminated, else the best (the lowest-numbered of equals).
int EndState(const double metrics[kTrellisStates], TTermination termination);

// Follows the decisions back from endState and writes the first precoded.size() bits.
void TraceBack(const std::uint16_t* decisions, std::size_t steps, int endState, std::span<std::uint8_t> precoded);
// The same for two sequences of one length, side by side.
void TraceBackPair(const std::uint16_t* const decisions[2], std::size_t steps, const int endStates[2],
                   std::span<std::uint8_t> firstPrecoded, std::span<std::uint8_t> secondPrecoded);
// Its vector twin, both frames in one register (AVX-512 BW and VL), and whether this processor runs it.
void TraceBackPairAvx512(const std::uint16_t* const decisions[2], std::size_t steps, const int endStates[2],
                         std::span<std::uint8_t> firstPrecoded, std::span<std::uint8_t> secondPrecoded);
bool RunsTraceBackPairAvx512();

}  // namespace trellis

// The same trellis on any target of memory m <= 4 (2^m states): state
// s = c[k-1] + 2 c[k-2] + ... + 2^(m-1) c[k-m]; the new bit c[k] leads to
// n = c[k] + 2 (s mod 2^(m-1)), whose predecessors are (n >> 1) + 2^(m-1) x,
// x = c[k-m]. The levels are the target's real branch levels; the E2PR4 table of
// BranchLevel above is one instance. Decisions, ties and renormalisation as above.
namespace trellis {

struct TTargetLevels {
  int memory = 0;
  // level[x][n]: the noiseless sample of the branch into n from (n >> 1) + 2^(m-1) x; unused states hold 0.
  alignas(64) double level[2][kTrellisStates] = {};
};

void ForwardTargetScalar(const TTargetLevels& levels, std::span<const double> samples, std::uint16_t* decisions,
                         double metrics[kTrellisStates]);
void ForwardTargetAvx512(const TTargetLevels& levels, std::span<const double> samples, std::uint16_t* decisions,
                         double metrics[kTrellisStates]);
void ForwardTargetAvx2(const TTargetLevels& levels, std::span<const double> samples, std::uint16_t* decisions,
                       double metrics[kTrellisStates]);
void ForwardTargetAvx512Pair(const TTargetLevels& levels, TSequencePair samples, std::uint16_t* const decisions[2],
                             double* const metrics[2]);

// Follows the decisions of a 2^memory-state trellis back from state 0 and writes the first written.size() bits.
void TraceBackTarget(int memory, const std::uint16_t* decisions, std::size_t steps, std::span<std::uint8_t> written);

}  // namespace trellis
