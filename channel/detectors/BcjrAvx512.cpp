// The BCJR passes with AVX-512: eight states a register, a trellis of 2, 4 or
// 8 states in one register, 16 ... 64 in two to eight.

// GCC 12 warns inside its own AVX-512 headers (an "undefined" register it leaves unset).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include "channel/detectors/BcjrTrellis.h"

#define BCJR_VECTOR_TARGET __attribute__((target("avx512f")))

namespace bcjr {

namespace {

#include "channel/detectors/BcjrVectorPass.h"

struct TAvx512 {
  using TRegister = __m512d;
  static constexpr int kLanes = 8;

  BCJR_VECTOR_INLINE static __m512d Set1(double value) { return _mm512_set1_pd(value); }
  BCJR_VECTOR_INLINE static __m512d Load(const double* from) { return _mm512_loadu_pd(from); }
  BCJR_VECTOR_INLINE static void Store(double* to, __m512d value) { _mm512_storeu_pd(to, value); }
  BCJR_VECTOR_INLINE static __m512d LoadPart(const double* from, int lanes) {
    return _mm512_maskz_loadu_pd(static_cast<__mmask8>((1u << lanes) - 1), from);
  }
  BCJR_VECTOR_INLINE static void StorePart(double* to, __m512d value, int lanes) {
    _mm512_mask_storeu_pd(to, static_cast<__mmask8>((1u << lanes) - 1), value);
  }
  BCJR_VECTOR_INLINE static double Lane(__m512d value, int lane) {
    alignas(64) double lanes[kLanes];
    _mm512_store_pd(lanes, value);
    return lanes[lane];
  }
  BCJR_VECTOR_INLINE static __m512d Add(__m512d a, __m512d b) { return _mm512_add_pd(a, b); }
  BCJR_VECTOR_INLINE static __m512d Sub(__m512d a, __m512d b) { return _mm512_sub_pd(a, b); }
  BCJR_VECTOR_INLINE static __m512d Mul(__m512d a, __m512d b) { return _mm512_mul_pd(a, b); }
  BCJR_VECTOR_INLINE static __m512d Max(__m512d a, __m512d b) { return _mm512_max_pd(a, b); }  // a > b ? a : b
  BCJR_VECTOR_INLINE static __m512d Abs(__m512d value) { return _mm512_abs_pd(value); }
  // Lanes [width, 2 width) moved to [0, width).
  BCJR_VECTOR_INLINE static __m512d Down(__m512d value, int width) {
    if (width == 4) return _mm512_shuffle_f64x2(value, value, 0x4E);
    if (width == 2) return _mm512_permutex_pd(value, 0x4E);
    return _mm512_permute_pd(value, 0x55);
  }
  BCJR_VECTOR_INLINE static __m512d Alternate(double even, double odd) {
    return _mm512_set_pd(odd, even, odd, even, odd, even, odd, even);
  }
  BCJR_VECTOR_INLINE static __m512d ImpossibleOdd(__m512d value) {
    return _mm512_mask_mov_pd(value, 0xAA, _mm512_set1_pd(kImpossible));
  }
  BCJR_VECTOR_INLINE static __m512d StartState(__m512d value) {
    return _mm512_mask_mov_pd(value, 1, _mm512_setzero_pd());
  }

  template <int kStates, bool kOneRegister = (kStates <= kLanes)>
  struct TGather;
};

// A trellis of 2, 4 or 8 states: lanes picked within the one register.
template <int kStates>
struct TAvx512::TGather<kStates, true> {
  __m512i predecessor[2], successor[2];

  BCJR_VECTOR_INLINE TGather() {
    for (int x = 0; x < 2; ++x) {
      alignas(64) long long p[8], s[8];
      for (int lane = 0; lane < 8; ++lane) {
        p[lane] = PredecessorLane(kStates, lane, x);
        s[lane] = SuccessorLane(kStates, lane, x);
      }
      predecessor[x] = _mm512_load_si512(p);
      successor[x] = _mm512_load_si512(s);
    }
  }
  BCJR_VECTOR_INLINE __m512d Predecessors(const __m512d* metrics, int, int j) const {
    return _mm512_permutexvar_pd(predecessor[j], metrics[0]);
  }
  BCJR_VECTOR_INLINE __m512d Successors(const __m512d* metrics, int, int c) const {
    return _mm512_permutexvar_pd(successor[c], metrics[0]);
  }
};

// 16 ... 64 states: the predecessors of register q's states are half a register
// (of q / 2, and of q / 2 + half the registers), each lane twice; the
// successors the even or odd lanes of two registers.
template <int kStates>
struct TAvx512::TGather<kStates, false> {
  static constexpr int kHalf = kStates / 16;  // half the registers
  __m512i lowTwice, highTwice, evens, odds;

  BCJR_VECTOR_INLINE TGather()
      : lowTwice(_mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0)),
        highTwice(_mm512_set_epi64(7, 7, 6, 6, 5, 5, 4, 4)),
        evens(_mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0)),
        odds(_mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1)) {}
  BCJR_VECTOR_INLINE __m512d Predecessors(const __m512d* metrics, int q, int j) const {
    return _mm512_permutexvar_pd(q % 2 ? highTwice : lowTwice, metrics[q / 2 + j * kHalf]);
  }
  BCJR_VECTOR_INLINE __m512d Successors(const __m512d* metrics, int q, int c) const {
    const int from = 2 * (q % kHalf);
    return _mm512_permutex2var_pd(metrics[from], c ? odds : evens, metrics[from + 1]);
  }
};

}  // namespace

__attribute__((target("avx512f"))) void MaxLogAvx512(const TTrellis& trellis, const TFrame& frame, double* alpha,
                                                     std::span<double> llr) {
  VectorPass<TAvx512, TVectorMax>(trellis, frame, alpha, llr);
}

__attribute__((target("avx512f"))) void LogMapAvx512(const TTrellis& trellis, const TFrame& frame, double* alpha,
                                                     std::span<double> llr) {
  VectorPass<TAvx512, TVectorMaxStar>(trellis, frame, alpha, llr);
}

}  // namespace bcjr
