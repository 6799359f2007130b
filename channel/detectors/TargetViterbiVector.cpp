// The add-compare-select of a target trellis on all its states at once: with
// AVX-512, 16 states in two registers, 2, 4 or 8 states in one; with AVX2, four
// states a register (2 states in the low half of one). Each step does
// the scalar twin's arithmetic in its order (r - level, its square, the
// predecessor's metric plus it, m1 < m0), so the decisions are the same bits.

// GCC 12 warns inside its own AVX-512 headers (an "undefined" register it leaves unset).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <algorithm>

#include "channel/detectors/ViterbiTrellis.h"

namespace trellis {

namespace {

// The lowest of the first `count` metrics.
double Lowest(const double* metrics, int count) { return *std::min_element(metrics, metrics + count); }

// One step's new metrics of eight states: from0 and from1 hold their predecessors' metrics.
struct TStep {
  __m512d metrics;
  __mmask8 ones;
};
__attribute__((target("avx512f"))) inline TStep CompareSelect(__m512d r, __m512d from0, __m512d from1, __m512d level0,
                                                              __m512d level1) {
  const __m512d d0 = _mm512_sub_pd(r, level0), d1 = _mm512_sub_pd(r, level1);
  const __m512d m0 = _mm512_add_pd(from0, _mm512_mul_pd(d0, d0)), m1 = _mm512_add_pd(from1, _mm512_mul_pd(d1, d1));
  // min(m1, m0) is m1 < m0 ? m1 : m0, as the decisions say.
  return {_mm512_min_pd(m1, m0), _mm512_cmp_pd_mask(m1, m0, _CMP_LT_OQ)};
}

// 16 states, kFrames sequences of one length at once (their steps overlap in the processor).
template <int kFrames>
__attribute__((target("avx512f"))) void Forward16(const TTargetLevels& levels, const double* const samples[kFrames],
                                                  std::size_t steps, std::uint16_t* const decisions[kFrames],
                                                  double* const metrics[kFrames]) {
  const __m512d level0Low = _mm512_load_pd(levels.level[0]), level0High = _mm512_load_pd(levels.level[0] + 8);
  const __m512d level1Low = _mm512_load_pd(levels.level[1]), level1High = _mm512_load_pd(levels.level[1] + 8);
  // Predecessor n >> 1 of the new states 0..7 and 8..15, within a register of eight states.
  const __m512i fromFirstHalf = _mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0);
  const __m512i fromSecondHalf = _mm512_set_epi64(7, 7, 6, 6, 5, 5, 4, 4);
  __m512d low[kFrames], high[kFrames];  // states 0..7 and 8..15
  for (int f = 0; f < kFrames; ++f) {
    high[f] = _mm512_set1_pd(kUnreachable);
    low[f] = _mm512_mask_mov_pd(high[f], 1, _mm512_setzero_pd());
  }
  for (std::size_t k = 0; k < steps; ++k) {
    for (int f = 0; f < kFrames; ++f) {
      const __m512d r = _mm512_set1_pd(samples[f][k]);
      const TStep newLow = CompareSelect(r, _mm512_permutexvar_pd(fromFirstHalf, low[f]),
                                         _mm512_permutexvar_pd(fromFirstHalf, high[f]), level0Low, level1Low);
      const TStep newHigh = CompareSelect(r, _mm512_permutexvar_pd(fromSecondHalf, low[f]),
                                          _mm512_permutexvar_pd(fromSecondHalf, high[f]), level0High, level1High);
      low[f] = newLow.metrics;
      high[f] = newHigh.metrics;
      decisions[f][k] = static_cast<std::uint16_t>(newLow.ones | (newHigh.ones << 8));
    }
    if (k % kRenormalisePeriod == kRenormalisePeriod - 1) {
      for (int f = 0; f < kFrames; ++f) {
        alignas(64) double all[kTrellisStates];
        _mm512_store_pd(all, low[f]);
        _mm512_store_pd(all + 8, high[f]);
        const __m512d lowest = _mm512_set1_pd(Lowest(all, kTrellisStates));
        low[f] = _mm512_sub_pd(low[f], lowest);
        high[f] = _mm512_sub_pd(high[f], lowest);
      }
    }
  }
  for (int f = 0; f < kFrames; ++f) {
    _mm512_storeu_pd(metrics[f], low[f]);
    _mm512_storeu_pd(metrics[f] + 8, high[f]);
  }
}

// 2, 4 or 8 states in the low lanes of one register; the lanes above compute
// values nobody reads and are left out of decisions, renormalisation and metrics.
template <int kFrames>
__attribute__((target("avx512f"))) void ForwardUpTo8(const TTargetLevels& levels, const double* const samples[kFrames],
                                                     std::size_t steps, std::uint16_t* const decisions[kFrames],
                                                     double* const metrics[kFrames]) {
  const int states = 1 << levels.memory, half = states / 2;
  alignas(64) long long from[2][8] = {};
  for (int n = 0; n < states; ++n) {
    from[0][n] = n >> 1;
    from[1][n] = (n >> 1) + half;
  }
  const __m512i from0 = _mm512_load_si512(from[0]), from1 = _mm512_load_si512(from[1]);
  const __m512d level0 = _mm512_load_pd(levels.level[0]), level1 = _mm512_load_pd(levels.level[1]);
  const auto used = static_cast<__mmask8>((1u << states) - 1);
  __m512d state[kFrames];
  for (int f = 0; f < kFrames; ++f) state[f] = _mm512_mask_mov_pd(_mm512_set1_pd(kUnreachable), 1, _mm512_setzero_pd());
  for (std::size_t k = 0; k < steps; ++k) {
    for (int f = 0; f < kFrames; ++f) {
      const TStep next = CompareSelect(_mm512_set1_pd(samples[f][k]), _mm512_permutexvar_pd(from0, state[f]),
                                       _mm512_permutexvar_pd(from1, state[f]), level0, level1);
      state[f] = next.metrics;
      decisions[f][k] = static_cast<std::uint16_t>(next.ones & used);
    }
    if (k % kRenormalisePeriod == kRenormalisePeriod - 1) {
      // The lowest of the used lanes, in registers: the metrics stay there through the loop.
      for (int f = 0; f < kFrames; ++f)
        state[f] = _mm512_sub_pd(state[f], _mm512_set1_pd(_mm512_mask_reduce_min_pd(used, state[f])));
    }
  }
  for (int f = 0; f < kFrames; ++f) {
    alignas(64) double all[8];
    _mm512_store_pd(all, state[f]);
    std::fill(metrics[f], metrics[f] + kTrellisStates, kUnreachable);
    std::copy(all, all + states, metrics[f]);
  }
}

template <int kFrames>
void ForwardFrames(const TTargetLevels& levels, const double* const samples[kFrames], std::size_t steps,
                   std::uint16_t* const decisions[kFrames], double* const metrics[kFrames]) {
  if (levels.memory == 4) Forward16<kFrames>(levels, samples, steps, decisions, metrics);
  else ForwardUpTo8<kFrames>(levels, samples, steps, decisions, metrics);
}

// Four states a register: states 4q ... 4q + 3 in register q.
template <int kMemory>
__attribute__((target("avx2"))) void ForwardAvx2States(const TTargetLevels& levels, std::span<const double> samples,
                                                       std::uint16_t* decisions, double metrics[kTrellisStates]) {
  constexpr int kStates = 1 << kMemory, kRegisters = kStates >= 4 ? kStates / 4 : 1;
  __m256d level[2][kRegisters];
  for (int x = 0; x < 2; ++x)
    for (int q = 0; q < kRegisters; ++q) level[x][q] = _mm256_load_pd(levels.level[x] + 4 * q);
  __m256d state[kRegisters];
  for (__m256d& quarter : state) quarter = _mm256_set1_pd(kUnreachable);
  state[0] = _mm256_blend_pd(state[0], _mm256_setzero_pd(), 1);
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const __m256d r = _mm256_set1_pd(samples[k]);
    // from[x][q]: the metrics of the predecessors (n >> 1) + x 2^(m-1) of the states in register q.
    __m256d from[2][kRegisters];
    if constexpr (kMemory == 1) {
      from[0][0] = _mm256_permute4x64_pd(state[0], 0x00);
      from[1][0] = _mm256_permute4x64_pd(state[0], 0x55);
    } else if constexpr (kMemory == 2) {
      from[0][0] = _mm256_permute4x64_pd(state[0], 0x50);
      from[1][0] = _mm256_permute4x64_pd(state[0], 0xFA);
    } else {
      for (int x = 0; x < 2; ++x)
        for (int q = 0; q < kRegisters; q += 2) {
          from[x][q] = _mm256_permute4x64_pd(state[x * kRegisters / 2 + q / 2], 0x50);      // lanes 0 0 1 1
          from[x][q + 1] = _mm256_permute4x64_pd(state[x * kRegisters / 2 + q / 2], 0xFA);  // lanes 2 2 3 3
        }
    }
    int decision = 0;
    for (int q = 0; q < kRegisters; ++q) {
      const __m256d d0 = _mm256_sub_pd(r, level[0][q]), d1 = _mm256_sub_pd(r, level[1][q]);
      const __m256d m0 = _mm256_add_pd(from[0][q], _mm256_mul_pd(d0, d0));
      const __m256d m1 = _mm256_add_pd(from[1][q], _mm256_mul_pd(d1, d1));
      state[q] = _mm256_min_pd(m1, m0);  // m1 < m0 ? m1 : m0, as the decision says
      decision |= _mm256_movemask_pd(_mm256_cmp_pd(m1, m0, _CMP_LT_OQ)) << (4 * q);
    }
    decisions[k] = static_cast<std::uint16_t>(decision & ((1 << kStates) - 1));
    if (k % kRenormalisePeriod == kRenormalisePeriod - 1) {
      alignas(32) double all[4 * kRegisters];
      for (int q = 0; q < kRegisters; ++q) _mm256_store_pd(all + 4 * q, state[q]);
      const __m256d shift = _mm256_set1_pd(Lowest(all, kStates));
      for (__m256d& quarter : state) quarter = _mm256_sub_pd(quarter, shift);
    }
  }
  alignas(32) double all[4 * kRegisters];
  for (int q = 0; q < kRegisters; ++q) _mm256_store_pd(all + 4 * q, state[q]);
  std::fill(metrics, metrics + kTrellisStates, kUnreachable);
  std::copy(all, all + kStates, metrics);
}

}  // namespace

void ForwardTargetAvx2(const TTargetLevels& levels, std::span<const double> samples, std::uint16_t* decisions,
                       double metrics[kTrellisStates]) {
  switch (levels.memory) {
    case 1: return ForwardAvx2States<1>(levels, samples, decisions, metrics);
    case 2: return ForwardAvx2States<2>(levels, samples, decisions, metrics);
    case 3: return ForwardAvx2States<3>(levels, samples, decisions, metrics);
    default: return ForwardAvx2States<4>(levels, samples, decisions, metrics);
  }
}

void ForwardTargetAvx512(const TTargetLevels& levels, std::span<const double> samples, std::uint16_t* decisions,
                         double metrics[kTrellisStates]) {
  const double* const frames[1] = {samples.data()};
  std::uint16_t* const frameDecisions[1] = {decisions};
  double* const frameMetrics[1] = {metrics};
  ForwardFrames<1>(levels, frames, samples.size(), frameDecisions, frameMetrics);
}

void ForwardTargetAvx512Pair(const TTargetLevels& levels, const std::span<const double>* samples,
                             std::uint16_t* const* decisions, double* const* metrics) {
  const double* const frames[2] = {samples[0].data(), samples[1].data()};
  ForwardFrames<2>(levels, frames, samples[0].size(), decisions, metrics);
}

void ForwardTargetAvx512Quad(const TTargetLevels& levels, const std::span<const double>* samples,
                             std::uint16_t* const* decisions, double* const* metrics) {
  const double* const frames[4] = {samples[0].data(), samples[1].data(), samples[2].data(), samples[3].data()};
  ForwardFrames<4>(levels, frames, samples[0].size(), decisions, metrics);
}

}  // namespace trellis
