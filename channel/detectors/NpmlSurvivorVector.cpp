// The per-survivor noise-predictive trellis on all its states at once: AVX-512
// holds 8 states a register, AVX2 4; each state's estimates e^_{k-i} sit in
// register i, lane by state. The survivor's q of the next step is formed for
// both branches into a state before the compare and then selected with it, so
// the compare's result is not waited on; its operands are the scalar twin's, in
// the scalar twin's order, so the decisions are the same bits. With AVX-512 two
// frames can run side by side, each step's latency hidden behind the other's.
#include <array>
#include <utility>

#include "channel/detectors/NpmlLanes.h"
#include "channel/detectors/NpmlTrellis.h"

namespace npml {

namespace {

// One frame's trellis in AVX-512 registers: its metrics, and its survivors'
// estimates and predictions.
template <int kMemory, int kOrder>
struct TSurvivorFrame512 {
  // kOrders is at least 1 because an array cannot have length 0; for order 0 the single row stays
  // unset and is not read.
  static constexpr int kStates = 1 << kMemory, kOrders = kOrder > 0 ? kOrder : 1;
  using TLanes = lanes::TLanes512<kStates>;
  static constexpr int kRegisters = TLanes::kRegisters;
  using TRow = __m512d[kRegisters];

  // The prediction is made one step ahead: Start forms it for step 0, and each Step leaves the one
  // its successor will use. The order of calls is therefore Start, then Step for each sample, then
  // Store.
  TRow state, prediction;   // prediction: q of each state for this step
  TRow estimates[kOrders];  // estimates[i]: e^_{k-1-i}

  // The levels and coefficients every frame shares.
  struct TShared {
    TRow level0, level1;
    __m512d coefficient[kOrders];
  };

  // Broadcasts each coefficient over a whole register and loads the levels once for the frames
  // that run together. The level rows must lie on 64-byte boundaries and have eight readable
  // entries even for 2 states.
  __attribute__((target("avx512f"))) static void Share(const TSurvivorTrellis& trellis, TShared& shared) {
    for (int q = 0; q < kRegisters; ++q) {
      shared.level0[q] = _mm512_load_pd(trellis.levels.level[0] + 8 * q);
      shared.level1[q] = _mm512_load_pd(trellis.levels.level[1] + 8 * q);
    }
    for (int i = 0; i < kOrder; ++i) shared.coefficient[i] = _mm512_set1_pd(trellis.coefficients[i]);
  }

  // z points at the first of the kOrder samples before the frame, not at the frame itself.
  __attribute__((target("avx512f"))) void Start(const TSurvivorTrellis& trellis, const TShared& shared,
                                                const double* z) {
    alignas(64) double start[kOrders][8 * kRegisters] = {};
    // Only lane 0, state 0, receives real estimates. The other lanes keep zeros, which do no harm
    // as their infinite metrics stay infinite whatever is added.
    for (int i = 1; i <= kOrder; ++i) start[i - 1][0] = z[kOrder - i] - trellis.levels.level[0][0];
    for (int q = 0; q < kRegisters; ++q) {
      state[q] = _mm512_set1_pd(lanes::kUnreachable);
      for (int i = 0; i < kOrder; ++i) estimates[i][q] = _mm512_load_pd(start[i] + 8 * q);
      if constexpr (kOrder > 0) {
        // The sum runs from coefficient 0 upwards, as the scalar twin's does, so that q has the
        // same last bits.
        prediction[q] = _mm512_mul_pd(shared.coefficient[0], estimates[0][q]);
        for (int i = 1; i < kOrder; ++i)
          prediction[q] = _mm512_add_pd(prediction[q], _mm512_mul_pd(shared.coefficient[i], estimates[i][q]));
      }
    }
    // State 0 alone is reachable before the first sample.
    state[0] = _mm512_mask_mov_pd(state[0], 1, _mm512_setzero_pd());
  }

  // One step on sample z; returns its decision word.
  __attribute__((target("avx512f"))) std::uint16_t Step(const TShared& shared, double z, bool knownZero) {
    // r is used twice in the step: less the prediction for the branch metrics, and less the bare
    // level for the new estimates.
    const __m512d r = _mm512_set1_pd(z);
    TRow residual, residual0, residual1, from0, from1;
    for (int q = 0; q < kRegisters; ++q) {
      // With order 0 there is no prediction, and the step becomes the plain Viterbi one.
      if constexpr (kOrder > 0) residual[q] = _mm512_sub_pd(r, prediction[q]);
      else residual[q] = r;
    }
    // The residuals belong to predecessors, so they are rearranged as the metrics are: afterwards
    // lane n holds what state n needs from each of its two predecessors.
    TLanes::template Gather<0>(residual, residual0);
    TLanes::template Gather<1>(residual, residual1);
    TLanes::template Gather<0>(state, from0);
    TLanes::template Gather<1>(state, from1);
    // Both branches' estimates of the next step, before the compare.
    TRow next0[kOrders], next1[kOrders];
    // The newest estimate depends only on the sample and the arriving branch's level, so it needs
    // no gather. The test on kOrder skips the loop for order 0.
    for (int q = 0; q < kRegisters && kOrder > 0; ++q) {
      next0[0][q] = _mm512_sub_pd(r, shared.level0[q]);
      next1[0][q] = _mm512_sub_pd(r, shared.level1[q]);
    }
    // Older estimates travel with the predecessor and age by one place, so row i comes from row i
    // - 1. They are gathered into separate rows before the selection below overwrites estimates.
    for (int i = 1; i < kOrder; ++i) {
      TLanes::template Gather<0>(estimates[i - 1], next0[i]);
      TLanes::template Gather<1>(estimates[i - 1], next1[i]);
    }
    std::uint32_t decision = 0;
    for (int q = 0; q < kRegisters; ++q) {
      const __m512d d0 = _mm512_sub_pd(residual0[q], shared.level0[q]);
      const __m512d d1 = _mm512_sub_pd(residual1[q], shared.level1[q]);
      const __m512d m0 = _mm512_add_pd(from0[q], _mm512_mul_pd(d0, d0));
      const __m512d m1 = _mm512_add_pd(from1[q], _mm512_mul_pd(d1, d1));
      // One mask drives the decision bits, the prediction and the estimates, so the three follow
      // the same survivor.
      const __mmask8 one = _mm512_cmp_pd_mask(m1, m0, _CMP_LT_OQ);
      // m0 stands second because the instruction returns its second operand on a tie, where the
      // mask bit is 0 as well.
      state[q] = _mm512_min_pd(m1, m0);  // m1 < m0 ? m1 : m0, as the decision says
      // Odd lanes are states whose newest bit is 1. Their metrics become infinite after the
      // compare, so the decision word still records the compare, as in the scalar twin.
      if (knownZero) state[q] = _mm512_mask_mov_pd(state[q], TLanes::kOdd, _mm512_set1_pd(lanes::kUnreachable));
      decision |= std::uint32_t{one} << (8 * q);
      if constexpr (kOrder > 0) {
        // After this step next0[i] is the estimate i + 1 places before the coming sample, which is
        // why it pairs with coefficient i.
        __m512d prediction0 = _mm512_mul_pd(shared.coefficient[0], next0[0][q]);
        __m512d prediction1 = _mm512_mul_pd(shared.coefficient[0], next1[0][q]);
        for (int i = 1; i < kOrder; ++i) {
          prediction0 = _mm512_add_pd(prediction0, _mm512_mul_pd(shared.coefficient[i], next0[i][q]));
          prediction1 = _mm512_add_pd(prediction1, _mm512_mul_pd(shared.coefficient[i], next1[i][q]));
        }
        // The blend takes prediction1 where the mask bit is set, the branch from the predecessor
        // with oldest bit 1.
        prediction[q] = _mm512_mask_blend_pd(one, prediction0, prediction1);
        for (int i = 0; i < kOrder; ++i) estimates[i][q] = _mm512_mask_blend_pd(one, next0[i][q], next1[i][q]);
      }
    }
    // Sixteen states fill two registers and all 16 bits; with 2 or 4 states the spare lanes'
    // compare bits are cleared.
    return static_cast<std::uint16_t>(kRegisters > 1 ? decision : decision & TLanes::kUsed);
  }

  // Lowest skips the spare lanes, whose finite values belong to no state; infinite metrics are
  // unchanged by the subtraction.
  __attribute__((target("avx512f"))) void Renormalise() {
    const __m512d lowest = _mm512_set1_pd(TLanes::Lowest(state));
    for (__m512d& metric : state) metric = _mm512_sub_pd(metric, lowest);
  }

  // metrics must have room for kTrellisStates doubles, since the entries beyond kStates are filled
  // as unreachable.
  __attribute__((target("avx512f"))) void Store(double* metrics) const {
    alignas(64) double all[8 * kRegisters];
    for (int q = 0; q < kRegisters; ++q) _mm512_store_pd(all + 8 * q, state[q]);
    std::fill(metrics, metrics + kTrellisStates, lanes::kUnreachable);
    std::copy(all, all + kStates, metrics);
  }
};

// kFrames frames of one length at once: their steps overlap in the processor.
template <int kMemory, int kOrder, int kFrames>
__attribute__((target("avx512f"))) void Survivor512(const TSurvivorTrellis& trellis, const std::span<const double>* z,
                                                    const std::size_t* knownZerosFrom, std::uint16_t* const* decisions,
                                                    double* const* metrics) {
  using TFrame = TSurvivorFrame512<kMemory, kOrder>;
  // Levels and coefficients are loaded once, as the frames run on the same trellis.
  typename TFrame::TShared shared;
  TFrame::Share(trellis, shared);
  TFrame frames[kFrames];
  for (int f = 0; f < kFrames; ++f) frames[f].Start(trellis, shared, z[f].data());
  // The step count comes from the first frame and is used for each, so the spans must have equal
  // length, at least kOrder samples.
  const std::size_t steps = z[0].size() - kOrder;
  for (std::size_t k = 0; k < steps; ++k) {
    // The frames take turns within each step k. Neither depends on the other's results, so the
    // processor can work on one while the other's chain of additions waits.
    for (int f = 0; f < kFrames; ++f) {
      // Each frame has its own start of known zeros. The first test guards the unsigned
      // subtraction, which would wrap for earlier steps; order 0 has no such steps.
      const bool knownZero = k >= knownZerosFrom[f] && k - knownZerosFrom[f] < static_cast<std::size_t>(kOrder);
      decisions[f][k] = frames[f].Step(shared, z[f][kOrder + k], knownZero);
    }
    // Renormalising depends on k alone, so a frame is rounded the same way in a pair as by itself.
    if (k % trellis::kRenormalisePeriod == trellis::kRenormalisePeriod - 1)
      for (TFrame& frame : frames) frame.Renormalise();
  }
  for (int f = 0; f < kFrames; ++f) frames[f].Store(metrics[f]);
}

// Gives the one-frame case the plain signature of TSurvivorForward: the addresses of its own
// parameters serve as arrays of length one.
template <int kMemory, int kOrder>
void Survivor512Alone(const TSurvivorTrellis& trellis, std::span<const double> z, std::size_t knownZerosFrom,
                      std::uint16_t* decisions, double* metrics) {
  Survivor512<kMemory, kOrder, 1>(trellis, &z, &knownZerosFrom, &decisions, &metrics);
}

// Here each pointer leads to two entries, one per frame.
template <int kMemory, int kOrder>
void Survivor512Pair(const TSurvivorTrellis& trellis, const std::span<const double>* z,
                     const std::size_t* knownZerosFrom, std::uint16_t* const* decisions, double* const* metrics) {
  Survivor512<kMemory, kOrder, 2>(trellis, z, knownZerosFrom, decisions, metrics);
}

// One frame with four states a register, so 16 states take four registers. The steps are those of
// TSurvivorFrame512, written out in one function, and decisions and metrics have the same layout.
template <int kMemory, int kOrder>
__attribute__((target("avx2"))) void Survivor256(const TSurvivorTrellis& trellis, std::span<const double> z,
                                                 std::size_t knownZerosFrom, std::uint16_t* decisions,
                                                 double* metrics) {
  constexpr int kStates = 1 << kMemory;
  using TLanes = lanes::TLanes256<kStates>;
  constexpr int kRegisters = TLanes::kRegisters;
  using TRow = __m256d[kRegisters];
  TRow level0, level1, state, prediction;
  TRow estimates[kOrder > 0 ? kOrder : 1];
  __m256d coefficient[kOrder > 0 ? kOrder : 1];
  for (int i = 0; i < kOrder; ++i) coefficient[i] = _mm256_set1_pd(trellis.coefficients[i]);
  alignas(32) double start[kOrder > 0 ? kOrder : 1][4 * kRegisters] = {};
  // With order 3, z[2], z[1] and z[0] fill rows 0, 1 and 2 of state 0, the newest first.
  for (int i = 1; i <= kOrder; ++i) start[i - 1][0] = z[kOrder - i] - trellis.levels.level[0][0];
  for (int q = 0; q < kRegisters; ++q) {
    level0[q] = _mm256_load_pd(trellis.levels.level[0] + 4 * q);
    level1[q] = _mm256_load_pd(trellis.levels.level[1] + 4 * q);
    state[q] = _mm256_set1_pd(lanes::kUnreachable);
    for (int i = 0; i < kOrder; ++i) estimates[i][q] = _mm256_load_pd(start[i] + 4 * q);
    if constexpr (kOrder > 0) {
      // The prediction for step 0 has to exist before the loop, because each step reads the one
      // its predecessor left.
      prediction[q] = _mm256_mul_pd(coefficient[0], estimates[0][q]);
      for (int i = 1; i < kOrder; ++i)
        prediction[q] = _mm256_add_pd(prediction[q], _mm256_mul_pd(coefficient[i], estimates[i][q]));
    }
  }
  state[0] = _mm256_blend_pd(state[0], _mm256_setzero_pd(), 1);
  const __m256d unreachable = _mm256_set1_pd(lanes::kUnreachable);
  // z must hold at least kOrder samples, or this unsigned difference wraps.
  const std::size_t steps = z.size() - kOrder;
  for (std::size_t k = 0; k < steps; ++k) {
    const __m256d r = _mm256_set1_pd(z[kOrder + k]);
    TRow residual, residual0, residual1, from0, from1;
    for (int q = 0; q < kRegisters; ++q) {
      if constexpr (kOrder > 0) residual[q] = _mm256_sub_pd(r, prediction[q]);
      else residual[q] = r;
    }
    // Both residuals and metrics are moved from the predecessor's lane to the arriving state's,
    // once for each value of the oldest bit.
    TLanes::template Gather<0>(residual, residual0);
    TLanes::template Gather<1>(residual, residual1);
    TLanes::template Gather<0>(state, from0);
    TLanes::template Gather<1>(state, from1);
    TRow next0[kOrder > 0 ? kOrder : 1], next1[kOrder > 0 ? kOrder : 1];
    for (int q = 0; q < kRegisters && kOrder > 0; ++q) {
      next0[0][q] = _mm256_sub_pd(r, level0[q]);
      next1[0][q] = _mm256_sub_pd(r, level1[q]);
    }
    // Reads the rows of estimates while they still belong to the previous step; the selection
    // further down replaces them.
    for (int i = 1; i < kOrder; ++i) {
      TLanes::template Gather<0>(estimates[i - 1], next0[i]);
      TLanes::template Gather<1>(estimates[i - 1], next1[i]);
    }
    int decision = 0;
    // The flag covers kOrder steps from knownZerosFrom on, and is the same for each register of
    // the step.
    const bool knownZero = k >= knownZerosFrom && k - knownZerosFrom < static_cast<std::size_t>(kOrder);
    for (int q = 0; q < kRegisters; ++q) {
      const __m256d d0 = _mm256_sub_pd(residual0[q], level0[q]), d1 = _mm256_sub_pd(residual1[q], level1[q]);
      const __m256d m0 = _mm256_add_pd(from0[q], _mm256_mul_pd(d0, d0));
      const __m256d m1 = _mm256_add_pd(from1[q], _mm256_mul_pd(d1, d1));
      // A lane of one is all ones or all zeros, so its sign bit serves both movemask and the
      // blends below.
      const __m256d one = _mm256_cmp_pd(m1, m0, _CMP_LT_OQ);
      state[q] = _mm256_min_pd(m1, m0);  // m1 < m0 ? m1 : m0, as the decision says
      // kOdd is a compile-time constant, as the blend's immediate must be: 0xA for lanes 1 and 3,
      // or 0x2 when only two states exist.
      if (knownZero) state[q] = _mm256_blend_pd(state[q], unreachable, TLanes::kOdd);
      decision |= _mm256_movemask_pd(one) << (4 * q);
      if constexpr (kOrder > 0) {
        __m256d prediction0 = _mm256_mul_pd(coefficient[0], next0[0][q]);
        __m256d prediction1 = _mm256_mul_pd(coefficient[0], next1[0][q]);
        for (int i = 1; i < kOrder; ++i) {
          prediction0 = _mm256_add_pd(prediction0, _mm256_mul_pd(coefficient[i], next0[i][q]));
          prediction1 = _mm256_add_pd(prediction1, _mm256_mul_pd(coefficient[i], next1[i][q]));
        }
        // blendv takes its second operand where the lane of one is set, the same branch as the
        // decision bit names.
        prediction[q] = _mm256_blendv_pd(prediction0, prediction1, one);
        for (int i = 0; i < kOrder; ++i) estimates[i][q] = _mm256_blendv_pd(next0[i][q], next1[i][q], one);
      }
    }
    // Only the 2-state trellis has spare lanes; there the word keeps bits 0 and 1.
    decisions[k] = static_cast<std::uint16_t>(kRegisters > 1 ? decision : decision & TLanes::kUsed);
    if (k % trellis::kRenormalisePeriod == trellis::kRenormalisePeriod - 1) {
      // The same steps and the same lowest used metric as in the scalar twin, so later sums round
      // alike.
      const __m256d lowest = _mm256_set1_pd(TLanes::Lowest(state));
      for (__m256d& metric : state) metric = _mm256_sub_pd(metric, lowest);
    }
  }
  alignas(32) double all[4 * kRegisters];
  for (int q = 0; q < kRegisters; ++q) _mm256_store_pd(all + 4 * q, state[q]);
  // Filling first and copying kStates values after leaves a spare lane's value out of the result.
  std::fill(metrics, metrics + kTrellisStates, lanes::kUnreachable);
  std::copy(all, all + kStates, metrics);
}

// The passes of every memory 1 ... 4 and order 0 ... kMaxPredictorOrder, by memory - 1 and order.
template <typename TPass>
using TTable = std::array<std::array<TPass*, kMaxPredictorOrder + 1>, kMaxTargetMemory>;

// Expands one row per memory, with one entry per order in the pack. A function template cannot be
// passed as a template argument, so TEntry, a class template holding the function's address, takes
// its place.
template <typename TPass, template <int, int> class TEntry, int... kOrders>
constexpr TTable<TPass> Table(std::integer_sequence<int, kOrders...>) {
  return {{{TEntry<1, kOrders>::kPass...},
           {TEntry<2, kOrders>::kPass...},
           {TEntry<3, kOrders>::kPass...},
           {TEntry<4, kOrders>::kPass...}}};
}

// The typed pointer also makes the compiler check that the pass has the signature its table
// expects.
template <int kMemory, int kOrder>
struct TAlone512 {
  static constexpr TSurvivorForward* kPass = &Survivor512Alone<kMemory, kOrder>;
};
template <int kMemory, int kOrder>
struct TPair512 {
  static constexpr TSurvivorForwardFrames* kPass = &Survivor512Pair<kMemory, kOrder>;
};
template <int kMemory, int kOrder>
struct TAlone256 {
  static constexpr TSurvivorForward* kPass = &Survivor256<kMemory, kOrder>;
};

// Counts from 0 to kMaxPredictorOrder inclusive, hence the + 1; without it the highest order would
// have no pass.
constexpr auto kOrders = std::make_integer_sequence<int, kMaxPredictorOrder + 1>{};
// Building the tables instantiates a separate pass for each memory and order, so the loops over
// kOrder have constant bounds.
constexpr TTable<TSurvivorForward> kTable512 = Table<TSurvivorForward, TAlone512>(kOrders);
constexpr TTable<TSurvivorForwardFrames> kTablePair512 = Table<TSurvivorForwardFrames, TPair512>(kOrders);
constexpr TTable<TSurvivorForward> kTable256 = Table<TSurvivorForward, TAlone256>(kOrders);

}  // namespace

// Memory 2 with order 3 picks entry [1][3]. Both values index the table directly, so memory must
// be 1 ... 4 and order 0 ... kMaxPredictorOrder; the processor must have AVX-512F.
void ForwardSurvivorAvx512(const TSurvivorTrellis& trellis, std::span<const double> z, std::size_t knownZerosFrom,
                           std::uint16_t* decisions, double* metrics) {
  kTable512[trellis.levels.memory - 1][trellis.order](trellis, z, knownZerosFrom, decisions, metrics);
}

// Each pointer must lead to two entries, and both spans of z must have the same length.
void ForwardSurvivorAvx512Pair(const TSurvivorTrellis& trellis, const std::span<const double>* z,
                               const std::size_t* knownZerosFrom, std::uint16_t* const* decisions,
                               double* const* metrics) {
  kTablePair512[trellis.levels.memory - 1][trellis.order](trellis, z, knownZerosFrom, decisions, metrics);
}

// The same lookup for processors with AVX2, with the same ranges for memory and order.
void ForwardSurvivorAvx2(const TSurvivorTrellis& trellis, std::span<const double> z, std::size_t knownZerosFrom,
                         std::uint16_t* decisions, double* metrics) {
  kTable256[trellis.levels.memory - 1][trellis.order](trellis, z, knownZerosFrom, decisions, metrics);
}

}  // namespace npml
