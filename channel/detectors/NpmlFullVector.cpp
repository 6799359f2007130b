// The add-compare-select of the full-state noise-predictive trellis on all its
// states at once: AVX-512 holds 8 states a register (up to 8 registers for 64
// states), AVX2 4. Each step does the scalar twin's arithmetic in its order
// (r - level, its square, the predecessor's metric plus it, m1 < m0), so the
// decisions are the same bits.
#include <algorithm>

#include "channel/detectors/NpmlLanes.h"
#include "channel/detectors/NpmlTrellis.h"

namespace npml {

namespace {

// The states fill 2^kMemory / 8 registers, or one partly used register for 2 and 4 states; what
// the spare lanes compute is kept out of the decisions, the renormalisation and the final metrics.
template <int kMemory>
__attribute__((target("avx512f"))) void Forward512(const TFullLevels& levels, std::span<const double> whitened,
                                                   std::uint64_t* decisions, double* metrics) {
  using TLanes = lanes::TLanes512<1 << kMemory>;
  constexpr int kRegisters = TLanes::kRegisters;
  __m512d level0[kRegisters], level1[kRegisters], state[kRegisters];
  for (int q = 0; q < kRegisters; ++q) {
    // The aligned load needs level rows on 64-byte boundaries, and reads eight entries even when
    // the trellis has 2 states.
    level0[q] = _mm512_load_pd(levels.level[0] + 8 * q);
    level1[q] = _mm512_load_pd(levels.level[1] + 8 * q);
    state[q] = _mm512_set1_pd(lanes::kUnreachable);
  }
  // Lane 0 of register 0 is state 0, the only one reachable at the start.
  state[0] = _mm512_mask_mov_pd(state[0], 1, _mm512_setzero_pd());
  for (std::size_t k = 0; k < whitened.size(); ++k) {
    const __m512d r = _mm512_set1_pd(whitened[k]);
    __m512d from0[kRegisters], from1[kRegisters];
    // After the two gathers, lane n of from0 and from1 holds the metrics of the two predecessors
    // of state n, so the rest of the step is plain lane-by-lane arithmetic.
    TLanes::template Gather<0>(state, from0);
    TLanes::template Gather<1>(state, from1);
    std::uint64_t decision = 0;
    for (int q = 0; q < kRegisters; ++q) {
      const __m512d d0 = _mm512_sub_pd(r, level0[q]), d1 = _mm512_sub_pd(r, level1[q]);
      // Square and sum are written as two operations, as in the scalar twin; a fused multiply-add
      // would round once instead of twice and could turn a near tie the other way.
      const __m512d m0 = _mm512_add_pd(from0[q], _mm512_mul_pd(d0, d0));
      const __m512d m1 = _mm512_add_pd(from1[q], _mm512_mul_pd(d1, d1));
      // The minimum instruction returns its second operand on a tie, so m0 has to come second to
      // agree with the strict compare.
      state[q] = _mm512_min_pd(m1, m0);  // m1 < m0 ? m1 : m0, as the decision says
      // The mask is widened to 64 bits before the shift, as register 7 moves its eight bits up by
      // 56.
      decision |= std::uint64_t{_mm512_cmp_pd_mask(m1, m0, _CMP_LT_OQ)} << (8 * q);
    }
    // With 2 or 4 states the spare lanes also yield compare bits; kUsed clears them, keeping bits
    // 0 and 1 for 2 states, so that the word equals the scalar one.
    decisions[k] = kRegisters > 1 ? decision : decision & TLanes::kUsed;
    if (k % trellis::kRenormalisePeriod == trellis::kRenormalisePeriod - 1) {
      // Lowest looks at the used states only: a spare lane can hold a finite value smaller than
      // each real metric.
      const __m512d lowest = _mm512_set1_pd(TLanes::Lowest(state));
      for (__m512d& metric : state) metric = _mm512_sub_pd(metric, lowest);
    }
  }
  alignas(64) double all[8 * kRegisters];
  for (int q = 0; q < kRegisters; ++q) _mm512_store_pd(all + 8 * q, state[q]);
  // Unused entries become infinite and only real states are copied over them, so a spare lane's
  // value cannot be taken for the best end state.
  std::fill(metrics, metrics + kMaxFullStates, lanes::kUnreachable);
  std::copy(all, all + (1 << kMemory), metrics);
}

// The same pass on registers of four states, 16 of them for 64 states. Only the 2-state trellis
// leaves spare lanes here, since 4 states fill a register.
template <int kMemory>
__attribute__((target("avx2"))) void Forward256(const TFullLevels& levels, std::span<const double> whitened,
                                                std::uint64_t* decisions, double* metrics) {
  using TLanes = lanes::TLanes256<1 << kMemory>;
  constexpr int kRegisters = TLanes::kRegisters;
  __m256d level0[kRegisters], level1[kRegisters], state[kRegisters];
  for (int q = 0; q < kRegisters; ++q) {
    // These loads need 32-byte alignment and read four entries at a time.
    level0[q] = _mm256_load_pd(levels.level[0] + 4 * q);
    level1[q] = _mm256_load_pd(levels.level[1] + 4 * q);
    state[q] = _mm256_set1_pd(lanes::kUnreachable);
  }
  // Immediate 1 takes lane 0 alone from the zero register, giving state 0 its metric of 0.
  state[0] = _mm256_blend_pd(state[0], _mm256_setzero_pd(), 1);
  for (std::size_t k = 0; k < whitened.size(); ++k) {
    const __m256d r = _mm256_set1_pd(whitened[k]);
    __m256d from0[kRegisters], from1[kRegisters];
    TLanes::template Gather<0>(state, from0);
    TLanes::template Gather<1>(state, from1);
    std::uint64_t decision = 0;
    for (int q = 0; q < kRegisters; ++q) {
      const __m256d d0 = _mm256_sub_pd(r, level0[q]), d1 = _mm256_sub_pd(r, level1[q]);
      const __m256d m0 = _mm256_add_pd(from0[q], _mm256_mul_pd(d0, d0));
      const __m256d m1 = _mm256_add_pd(from1[q], _mm256_mul_pd(d1, d1));
      state[q] = _mm256_min_pd(m1, m0);  // m1 < m0 ? m1 : m0, as the decision says
      // The compare sets whole lanes to ones or zeros and movemask collects their sign bits, four
      // per register: register 15 lands in bits 60 ... 63.
      decision |= std::uint64_t(_mm256_movemask_pd(_mm256_cmp_pd(m1, m0, _CMP_LT_OQ))) << (4 * q);
    }
    decisions[k] = kRegisters > 1 ? decision : decision & TLanes::kUsed;
    if (k % trellis::kRenormalisePeriod == trellis::kRenormalisePeriod - 1) {
      const __m256d lowest = _mm256_set1_pd(TLanes::Lowest(state));
      // The subtraction falls at the same steps as in the scalar twin; other steps would round
      // differently and might change a later decision.
      for (__m256d& metric : state) metric = _mm256_sub_pd(metric, lowest);
    }
  }
  alignas(32) double all[4 * kRegisters];
  for (int q = 0; q < kRegisters; ++q) _mm256_store_pd(all + 4 * q, state[q]);
  std::fill(metrics, metrics + kMaxFullStates, lanes::kUnreachable);
  std::copy(all, all + (1 << kMemory), metrics);
}

}  // namespace

// Needs a processor with AVX-512F: the target attribute lets the templates compile without a
// global flag but does not make them runnable elsewhere. default stands for memory 6.
void ForwardFullAvx512(const TFullLevels& levels, std::span<const double> whitened, std::uint64_t* decisions,
                       double* metrics) {
  switch (levels.memory) {
    case 1: return Forward512<1>(levels, whitened, decisions, metrics);
    case 2: return Forward512<2>(levels, whitened, decisions, metrics);
    case 3: return Forward512<3>(levels, whitened, decisions, metrics);
    case 4: return Forward512<4>(levels, whitened, decisions, metrics);
    case 5: return Forward512<5>(levels, whitened, decisions, metrics);
    default: return Forward512<6>(levels, whitened, decisions, metrics);
  }
}

// Needs a processor with AVX2, and otherwise takes the same arguments and fills the same decision
// words and metrics as the other forward passes.
void ForwardFullAvx2(const TFullLevels& levels, std::span<const double> whitened, std::uint64_t* decisions,
                     double* metrics) {
  switch (levels.memory) {
    case 1: return Forward256<1>(levels, whitened, decisions, metrics);
    case 2: return Forward256<2>(levels, whitened, decisions, metrics);
    case 3: return Forward256<3>(levels, whitened, decisions, metrics);
    case 4: return Forward256<4>(levels, whitened, decisions, metrics);
    case 5: return Forward256<5>(levels, whitened, decisions, metrics);
    default: return Forward256<6>(levels, whitened, decisions, metrics);
  }
}

}  // namespace npml
