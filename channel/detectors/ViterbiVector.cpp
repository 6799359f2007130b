// The add-compare-select of a step on all 16 states at once: AVX-512 holds them
// in two registers, AVX2 in four. Each function is compiled for its instruction
// set alone and called only where the processor has it.

// GCC 12 warns inside its own AVX-512 headers (an "undefined" register it leaves unset).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <algorithm>

#include "channel/detectors/ViterbiTrellis.h"

namespace trellis {

namespace {

template <int kLanes>
struct TLevels {
  // levels[x][register][lane]: the branch level into state register * kLanes + lane.
  alignas(64) double levels[2][kTrellisStates / kLanes][kLanes];
  constexpr TLevels() : levels{} {
    for (int x = 0; x < 2; ++x)
      for (int n = 0; n < kTrellisStates; ++n) levels[x][n / kLanes][n % kLanes] = BranchLevel(n, x);
  }
};

// The seven levels -3 ... +3 (and a spare) in lanes 0 ... 7, and where the branches into the even
// states 2j (lane j) find their level among them: from predecessor j at offset 0, from j + 8 at offset
// -1; those into 2j + 1 at offsets +1 and 0.
struct TEvenLevelIndex {
  alignas(64) long long index[3][8];  // offset -1, 0, +1
  constexpr TEvenLevelIndex() : index{} {
    for (int offset = -1; offset <= 1; ++offset)
      for (int j = 0; j < 8; ++j) index[offset + 1][j] = static_cast<long long>(BranchLevel(2 * j, 0)) + offset + 3;
  }
};

// spread[m]: bit j of m at bit 2j, so the even and odd states' decisions interleave.
struct TSpreadBits {
  std::uint16_t spread[256];
  constexpr TSpreadBits() : spread{} {
    for (int m = 0; m < 256; ++m)
      for (int j = 0; j < 8; ++j) spread[m] |= static_cast<std::uint16_t>(((m >> j) & 1) << (2 * j));
  }
};

// Lanes of `values` picked by `lanes`.
__attribute__((target("avx512f"))) inline __m512d Spread(__m512i lanes, __m512d values) {
  return _mm512_permutexvar_pd(lanes, values);
}

// The lowest of 16 metrics.
double Lowest(const double* metrics) {
  double lowest = metrics[0];
  for (int n = 1; n < kTrellisStates; ++n) lowest = metrics[n] < lowest ? metrics[n] : lowest;
  return lowest;
}

// The forward pass of kFrames sequences of one length at once: their steps are
// independent, so the processor overlaps them and hides each step's latency.
// The new states 2j and 2j + 1 both come from predecessors j and j + 8, lane j of
// the registers of states 0 ... 7 and 8 ... 15: their sums line up without moving
// a metric, and two interleaves put the even and odd new states back in order.
template <int kFrames>
__attribute__((target("avx512f"))) void ForwardAvx512Frames(const double* const samples[kFrames], std::size_t steps,
                                                            std::uint16_t* const decisions[kFrames],
                                                            double* const metrics[kFrames]) {
  const __m512d levels = _mm512_set_pd(4, 3, 2, 1, 0, -1, -2, -3);
  static constexpr TEvenLevelIndex kIndex;
  static constexpr TSpreadBits kSpread;
  const __m512i levelBelow = _mm512_load_si512(kIndex.index[0]), levelAt = _mm512_load_si512(kIndex.index[1]),
                levelAbove = _mm512_load_si512(kIndex.index[2]);
  // States 0 ... 7 are the even and odd new states of lanes 0 ... 3 in turn, states 8 ... 15 those of lanes 4 ... 7.
  const __m512i toLow = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0);
  const __m512i toHigh = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
  __m512d low[kFrames], high[kFrames];  // states 0..7 and 8..15
  for (int f = 0; f < kFrames; ++f) {
    high[f] = _mm512_set1_pd(kUnreachable);
    low[f] = _mm512_mask_mov_pd(high[f], 1, _mm512_setzero_pd());
  }
  for (std::size_t k = 0; k < steps; ++k) {
    for (int f = 0; f < kFrames; ++f) {
      // (r - level)^2 of the seven levels once, then spread to the branches.
      const __m512d d = _mm512_sub_pd(_mm512_set1_pd(samples[f][k]), levels), squares = _mm512_mul_pd(d, d);
      const __m512d squareAt = Spread(levelAt, squares);
      const __m512d m0Even = _mm512_add_pd(low[f], squareAt);
      const __m512d m1Even = _mm512_add_pd(high[f], Spread(levelBelow, squares));
      const __m512d m0Odd = _mm512_add_pd(low[f], Spread(levelAbove, squares));
      const __m512d m1Odd = _mm512_add_pd(high[f], squareAt);
      const __mmask8 oneEven = _mm512_cmp_pd_mask(m1Even, m0Even, _CMP_LT_OQ);
      const __mmask8 oneOdd = _mm512_cmp_pd_mask(m1Odd, m0Odd, _CMP_LT_OQ);
      // min(m1, m0) is m1 < m0 ? m1 : m0, as the decisions say, and off their path.
      const __m512d even = _mm512_min_pd(m1Even, m0Even), odd = _mm512_min_pd(m1Odd, m0Odd);
      low[f] = _mm512_permutex2var_pd(even, toLow, odd);
      high[f] = _mm512_permutex2var_pd(even, toHigh, odd);
      decisions[f][k] = static_cast<std::uint16_t>(kSpread.spread[oneEven] | kSpread.spread[oneOdd] << 1);
    }
    if (k % kRenormalisePeriod == kRenormalisePeriod - 1) {
      for (int f = 0; f < kFrames; ++f) {
        alignas(64) double all[kTrellisStates];
        _mm512_store_pd(all, low[f]);
        _mm512_store_pd(all + 8, high[f]);
        const __m512d lowest = _mm512_set1_pd(Lowest(all));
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

}  // namespace

void ForwardAvx512(const TTargetLevels&, std::span<const double> samples, std::uint16_t* decisions, double* metrics) {
  const double* const frames[1] = {samples.data()};
  std::uint16_t* const frameDecisions[1] = {decisions};
  double* const frameMetrics[1] = {metrics};
  ForwardAvx512Frames<1>(frames, samples.size(), frameDecisions, frameMetrics);
}

void ForwardAvx512Pair(const TTargetLevels&, const std::span<const double>* samples, std::uint16_t* const* decisions,
                       double* const* metrics) {
  const double* const frames[2] = {samples[0].data(), samples[1].data()};
  ForwardAvx512Frames<2>(frames, samples[0].size(), decisions, metrics);
}

void ForwardAvx512Quad(const TTargetLevels&, const std::span<const double>* samples, std::uint16_t* const* decisions,
                       double* const* metrics) {
  const double* const frames[4] = {samples[0].data(), samples[1].data(), samples[2].data(), samples[3].data()};
  ForwardAvx512Frames<4>(frames, samples[0].size(), decisions, metrics);
}

namespace {

constexpr int kHalfBytes = 16;  // a half register: one frame's states

// Both frames one step back: byte s of each half of a table holds the next state (s >> 1) + 8 x, x from the decision.
__attribute__((target("avx512f,avx512bw,avx512vl"))) inline __m256i StepBack(const std::uint16_t* const decisions[2],
                                                                             std::size_t k, __m256i state) {
  const __m256i nextOf0 =
      _mm256_set_epi8(7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0);
  const __m256i nextOf1 = _mm256_or_si256(nextOf0, _mm256_set1_epi8(8));
  const __mmask32 ones = decisions[0][k] | static_cast<std::uint32_t>(decisions[1][k]) << kHalfBytes;
  return _mm256_shuffle_epi8(_mm256_mask_blend_epi8(ones, nextOf0, nextOf1), state);
}

// The states before the last `count` steps, bytes 0 ... count - 1 of each half, as bits from `first` on.
__attribute__((target("avx512f,avx512bw,avx512vl"))) inline void WriteBits(__m256i recent, std::size_t first, int count,
                                                                           std::span<std::uint8_t> firstPrecoded,
                                                                           std::span<std::uint8_t> secondPrecoded) {
  alignas(32) std::uint8_t bits[2 * kHalfBytes];
  _mm256_store_si256(reinterpret_cast<__m256i*>(bits), _mm256_and_si256(recent, _mm256_set1_epi8(1)));
  std::copy_n(bits, count, firstPrecoded.data() + first);
  std::copy_n(bits + kHalfBytes, count, secondPrecoded.data() + first);
}

}  // namespace

// Each frame's state sits in every byte of its half of a register; a step back is
// one byte shuffle through a table of the 16 next states, built from the step's
// decision word by a masked blend. The states before each step are shifted into a
// second register from below, whose low bits are 16 detected bits of each frame in order.
__attribute__((target("avx512f,avx512bw,avx512vl"))) void TraceBackPairAvx512(const std::uint16_t* const decisions[2],
                                                                              std::size_t steps, const int endStates[2],
                                                                              std::span<std::uint8_t> firstPrecoded,
                                                                              std::span<std::uint8_t> secondPrecoded) {
  __m256i state =
      _mm256_setr_m128i(_mm_set1_epi8(static_cast<char>(endStates[0])), _mm_set1_epi8(static_cast<char>(endStates[1])));
  std::size_t k = steps;
  for (; k > firstPrecoded.size(); --k) state = StepBack(decisions, k - 1, state);  // the tail: no bits to write
  __m256i recent = _mm256_setzero_si256();  // byte i of a half: the state before step k + i
  for (; k >= kHalfBytes; k -= kHalfBytes) {
    for (int i = 1; i <= kHalfBytes; ++i) {
      recent = _mm256_alignr_epi8(recent, state, kHalfBytes - 1);
      state = StepBack(decisions, k - i, state);
    }
    WriteBits(recent, k - kHalfBytes, kHalfBytes, firstPrecoded, secondPrecoded);
  }
  const int rest = static_cast<int>(k);
  for (int i = 1; i <= rest; ++i) {
    recent = _mm256_alignr_epi8(recent, state, kHalfBytes - 1);
    state = StepBack(decisions, k - i, state);
  }
  if (rest > 0) WriteBits(recent, 0, rest, firstPrecoded, secondPrecoded);
}

__attribute__((target("avx2"))) void ForwardAvx2(const TTargetLevels&, std::span<const double> samples,
                                                 std::uint16_t* decisions, double* metrics) {
  static constexpr TLevels<4> kLevels;
  __m256d level[2][4];
  for (int x = 0; x < 2; ++x)
    for (int q = 0; q < 4; ++q) level[x][q] = _mm256_load_pd(kLevels.levels[x][q]);
  __m256d state[4];  // states 0..3, 4..7, 8..11, 12..15
  for (__m256d& quarter : state) quarter = _mm256_set1_pd(kUnreachable);
  state[0] = _mm256_blend_pd(state[0], _mm256_setzero_pd(), 1);
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const __m256d r = _mm256_set1_pd(samples[k]);
    // Predecessors n >> 1 of the new states in quarter q: lanes {0,0,1,1} or {2,2,3,3} of quarter q / 2.
    const __m256d from[2][4] = {{_mm256_permute4x64_pd(state[0], 0x50), _mm256_permute4x64_pd(state[0], 0xFA),
                                 _mm256_permute4x64_pd(state[1], 0x50), _mm256_permute4x64_pd(state[1], 0xFA)},
                                {_mm256_permute4x64_pd(state[2], 0x50), _mm256_permute4x64_pd(state[2], 0xFA),
                                 _mm256_permute4x64_pd(state[3], 0x50), _mm256_permute4x64_pd(state[3], 0xFA)}};
    int decision = 0;
    for (int q = 0; q < 4; ++q) {
      const __m256d d0 = _mm256_sub_pd(r, level[0][q]), d1 = _mm256_sub_pd(r, level[1][q]);
      const __m256d m0 = _mm256_add_pd(from[0][q], _mm256_mul_pd(d0, d0));
      const __m256d m1 = _mm256_add_pd(from[1][q], _mm256_mul_pd(d1, d1));
      const __m256d one = _mm256_cmp_pd(m1, m0, _CMP_LT_OQ);
      state[q] = _mm256_min_pd(m1, m0);  // m1 < m0 ? m1 : m0, as the decision says
      decision |= _mm256_movemask_pd(one) << (4 * q);
    }
    decisions[k] = static_cast<std::uint16_t>(decision);
    if (k % kRenormalisePeriod == kRenormalisePeriod - 1) {
      alignas(32) double all[kTrellisStates];
      for (int q = 0; q < 4; ++q) _mm256_store_pd(all + 4 * q, state[q]);
      const __m256d shift = _mm256_set1_pd(Lowest(all));
      for (__m256d& quarter : state) quarter = _mm256_sub_pd(quarter, shift);
    }
  }
  for (int q = 0; q < 4; ++q) _mm256_storeu_pd(metrics + 4 * q, state[q]);
}

}  // namespace trellis
