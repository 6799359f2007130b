#pragma once
// The two trellises of the noise-predictive detector and their passes. Both
// number states as the plain trellis does (ViterbiTrellis.h): c_{k-1} in bit 0,
// the predecessors of n are (n >> 1) + 2^(M-1) x, x the oldest bit, and x = 1
// survives only with a strictly smaller metric. Metrics are squared distances,
// lowered by their minimum every trellis::kRenormalisePeriod steps as the plain
// passes do, so that order 0 gives the plain detector's bits.
//
// Full-state form: 2^M states on the combined target G of memory M = m + L <= 6,
// reading the whitened input z'; branch metric (z'_k - level)^2, one 64-bit
// decision word a step.
//
// Per-survivor form: 2^m states on the target g, each state keeping the last L
// disturbance estimates e^_{k-1} ... e^_{k-L} of its survivor. Branch s -> n:
//   q = p_1 e^_1(s) + p_2 e^_2(s) + ...   (in that order)
//   d = (z_k - q) - level,   metric d^2,
// and the survivor of n takes e^_k = z_k - level of its chosen branch. (The sum
// q starts at p_1 e^_1, not 0 + p_1 e^_1: they differ at most in the sign of a
// zero, which no d^2 shows.) Every pass does this arithmetic in this order, so
// the vector passes give their scalar twin's bits.

#include <cstdint>
#include <span>

#include "channel/detectors/ViterbiTrellis.h"
#include "channel/prediction/NoisePredictor.h"  // kMaxPredictorOrder
#include "channel/targets/PartialResponseTarget.h"

namespace npml {

constexpr int kMaxFullMemory = 6;
constexpr int kMaxFullStates = 1 << kMaxFullMemory;

// ---- Full-state form ----

struct TFullLevels {
  int memory = 0;  // M = m + L, 1 ... kMaxFullMemory
  // level[x][n]: the branch into n from (n >> 1) + 2^(M-1) x; unused states hold 0.
  alignas(64) double level[2][kMaxFullStates] = {};
};

// The levels 1/2 sum_i G_i x_{k-i} of a combined target. Throws std::invalid_argument
// for a memory outside 1 ... kMaxFullMemory.
TFullLevels FullLevels(const TPartialResponseTarget& combined);

// decisions[k]: bit n is the surviving x of state n at step k. metrics receive the
// final metrics of all kMaxFullStates states (unreachable where the trellis has none).
using TFullForward = void(const TFullLevels& levels, std::span<const double> whitened, std::uint64_t* decisions,
                          double* metrics);
TFullForward ForwardFullScalar, ForwardFullAvx2, ForwardFullAvx512;

// The end state: 0 when terminated, else the best (the lowest-numbered of equals).
int FullEndState(const double metrics[kMaxFullStates], TTermination termination);

// Follows the decisions of a 2^memory-state trellis back from endState and writes the first bits.size() bits.
void FullTraceBack(int memory, const std::uint64_t* decisions, std::size_t steps, int endState,
                   std::span<std::uint8_t> bits);

// ---- Per-survivor form ----

struct TSurvivorTrellis {
  trellis::TTargetLevels levels;  // g's levels, memory m = 1 ... 4
  int order = 0;                  // L
  double coefficients[kMaxPredictorOrder] = {};
};

// z holds z_{-L} ... z_{-1} and then one sample a step. State 0 starts with
// e^_{-i} = z_{-i} - level of the quiet medium. Steps k = knownZerosFrom ...
// knownZerosFrom + L - 1 have only the branches of c_k = 0 (the c_k = 1
// branches end unreachable); after them a terminated frame's end in state 0
// forces the last m zeros, as it does for the plain trellis. decisions and
// metrics as trellis::TForward's.
using TSurvivorForward = void(const TSurvivorTrellis& trellis, std::span<const double> z, std::size_t knownZerosFrom,
                              std::uint16_t* decisions, double* metrics);
TSurvivorForward ForwardSurvivorScalar, ForwardSurvivorAvx2, ForwardSurvivorAvx512;
// Several frames of one length side by side (two, as the pass's name says): more
// steps under way hide more of each step's latency.
using TSurvivorForwardFrames = void(const TSurvivorTrellis& trellis, const std::span<const double>* z,
                                    const std::size_t* knownZerosFrom, std::uint16_t* const* decisions,
                                    double* const* metrics);
TSurvivorForwardFrames ForwardSurvivorAvx512Pair;

// The scalar twin of a pass of kFrames frames: `forward` on each alone.
template <TSurvivorForward* forward, int kFrames>
void EachSurvivorAlone(const TSurvivorTrellis& trellis, const std::span<const double>* z,
                       const std::size_t* knownZerosFrom, std::uint16_t* const* decisions, double* const* metrics) {
  for (int f = 0; f < kFrames; ++f) forward(trellis, z[f], knownZerosFrom[f], decisions[f], metrics[f]);
}

}  // namespace npml
