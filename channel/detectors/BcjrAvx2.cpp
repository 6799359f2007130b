// The BCJR passes with AVX2: four states a register, a trellis of 2 or 4
// states in one register, 8 ... 64 in two to sixteen.
#include <immintrin.h>

#include "channel/detectors/BcjrTrellis.h"

#define BCJR_VECTOR_TARGET __attribute__((target("avx2")))

namespace bcjr {

namespace {

#include "channel/detectors/BcjrVectorPass.h"

// The immediate of a four-lane permutation whose lane i reads lane Lane(i).
template <int (*Lane)(int states, int lane, int x), int kStates, int kX>
constexpr int kPermutation = Lane(kStates, 0, kX) | Lane(kStates, 1, kX) << 2 | Lane(kStates, 2, kX) << 4 |
                             Lane(kStates, 3, kX) << 6;

struct TAvx2 {
  using TRegister = __m256d;
  static constexpr int kLanes = 4;

  BCJR_VECTOR_INLINE static __m256d Set1(double value) { return _mm256_set1_pd(value); }
  BCJR_VECTOR_INLINE static __m256d Load(const double* from) { return _mm256_loadu_pd(from); }
  BCJR_VECTOR_INLINE static void Store(double* to, __m256d value) { _mm256_storeu_pd(to, value); }
  BCJR_VECTOR_INLINE static __m256i LaneMask(int lanes) {
    return _mm256_set_epi64x(lanes > 3 ? -1 : 0, lanes > 2 ? -1 : 0, lanes > 1 ? -1 : 0, -1);
  }
  BCJR_VECTOR_INLINE static __m256d LoadPart(const double* from, int lanes) {
    return _mm256_maskload_pd(from, LaneMask(lanes));
  }
  BCJR_VECTOR_INLINE static void StorePart(double* to, __m256d value, int lanes) {
    _mm256_maskstore_pd(to, LaneMask(lanes), value);
  }
  BCJR_VECTOR_INLINE static double Lane(__m256d value, int lane) {
    alignas(32) double lanes[kLanes];
    _mm256_store_pd(lanes, value);
    return lanes[lane];
  }
  BCJR_VECTOR_INLINE static __m256d Add(__m256d a, __m256d b) { return _mm256_add_pd(a, b); }
  BCJR_VECTOR_INLINE static __m256d Sub(__m256d a, __m256d b) { return _mm256_sub_pd(a, b); }
  BCJR_VECTOR_INLINE static __m256d Mul(__m256d a, __m256d b) { return _mm256_mul_pd(a, b); }
  BCJR_VECTOR_INLINE static __m256d Max(__m256d a, __m256d b) { return _mm256_max_pd(a, b); }  // a > b ? a : b
  BCJR_VECTOR_INLINE static __m256d Abs(__m256d value) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), value); }
  // Lanes [width, 2 width) moved to [0, width).
  BCJR_VECTOR_INLINE static __m256d Down(__m256d value, int width) {
    if (width == 2) return _mm256_permute4x64_pd(value, 0x4E);
    return _mm256_permute_pd(value, 0x5);
  }
  BCJR_VECTOR_INLINE static __m256d Alternate(double even, double odd) { return _mm256_set_pd(odd, even, odd, even); }
  BCJR_VECTOR_INLINE static __m256d ImpossibleOdd(__m256d value) {
    return _mm256_blend_pd(value, _mm256_set1_pd(kImpossible), 0xA);
  }
  BCJR_VECTOR_INLINE static __m256d StartState(__m256d value) { return _mm256_blend_pd(value, _mm256_setzero_pd(), 1); }

  template <int kStates, bool kOneRegister = (kStates <= kLanes)>
  struct TGather;
};

// A trellis of 2 or 4 states: lanes picked within the one register.
template <int kStates>
struct TAvx2::TGather<kStates, true> {
  BCJR_VECTOR_INLINE __m256d Predecessors(const __m256d* metrics, int, int j) const {
    return j ? _mm256_permute4x64_pd(metrics[0], (kPermutation<PredecessorLane, kStates, 1>))
             : _mm256_permute4x64_pd(metrics[0], (kPermutation<PredecessorLane, kStates, 0>));
  }
  BCJR_VECTOR_INLINE __m256d Successors(const __m256d* metrics, int, int c) const {
    return c ? _mm256_permute4x64_pd(metrics[0], (kPermutation<SuccessorLane, kStates, 1>))
             : _mm256_permute4x64_pd(metrics[0], (kPermutation<SuccessorLane, kStates, 0>));
  }
};

// 8 ... 64 states: the predecessors of register q's states are half a register
// (of q / 2, and of q / 2 + half the registers), each lane twice; the
// successors the even or odd lanes of two registers.
template <int kStates>
struct TAvx2::TGather<kStates, false> {
  static constexpr int kHalf = kStates / 8;  // half the registers

  BCJR_VECTOR_INLINE __m256d Predecessors(const __m256d* metrics, int q, int j) const {
    const __m256d from = metrics[q / 2 + j * kHalf];
    return q % 2 ? _mm256_permute4x64_pd(from, 0xFA) : _mm256_permute4x64_pd(from, 0x50);
  }
  BCJR_VECTOR_INLINE __m256d Successors(const __m256d* metrics, int q, int c) const {
    const int from = 2 * (q % kHalf);
    const __m256d interleaved =
        c ? _mm256_unpackhi_pd(metrics[from], metrics[from + 1]) : _mm256_unpacklo_pd(metrics[from], metrics[from + 1]);
    return _mm256_permute4x64_pd(interleaved, 0xD8);
  }
};

}  // namespace

__attribute__((target("avx2"))) void MaxLogAvx2(const TTrellis& trellis, const TFrame& frame, double* alpha,
                                                std::span<double> llr) {
  VectorPass<TAvx2, TVectorMax>(trellis, frame, alpha, llr);
}

__attribute__((target("avx2"))) void LogMapAvx2(const TTrellis& trellis, const TFrame& frame, double* alpha,
                                                std::span<double> llr) {
  VectorPass<TAvx2, TVectorMaxStar>(trellis, frame, alpha, llr);
}

}  // namespace bcjr
