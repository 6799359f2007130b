#pragma once
// The noise-predictive passes' states in vector registers, for the vector
// passes alone (NpmlFullVector.cpp, NpmlSurvivorVector.cpp): state n in lane
// n % kLanes of register n / kLanes, one register for a trellis of up to kLanes
// states. Gather gives, for every state n, the value of its predecessor
// (n >> 1) + 2^(M-1) x: a permutation within a register, since the
// predecessors of one register's states lie in one register.

// GCC 12 warns inside its own AVX-512 headers (an "undefined" register it leaves unset).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <limits>

namespace npml::lanes {

// Eight states a register (AVX-512).
template <int kStates>
struct TLanes512 {
  static constexpr int kRegisters = kStates > 8 ? kStates / 8 : 1;
  static constexpr int kHalf = kStates / 2;
  // The lanes of the used states, and of the odd ones (the branches of a new bit 1).
  static constexpr __mmask8 kUsed = kStates >= 8 ? 0xFF : (1u << kStates) - 1;
  static constexpr __mmask8 kOdd = 0xAA & kUsed;

  template <int kX>
  __attribute__((target("avx512f"))) static void Gather(const __m512d (&values)[kRegisters],
                                                        __m512d (&out)[kRegisters]) {
    if constexpr (kStates <= 8) {
      alignas(64) long long from[8] = {};
      for (int n = 0; n < kStates; ++n) from[n] = (n >> 1) + kX * kHalf;
      out[0] = _mm512_permutexvar_pd(_mm512_load_si512(from), values[0]);
    } else {
      const __m512i low = _mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0), high = _mm512_set_epi64(7, 7, 6, 6, 5, 5, 4, 4);
      for (int q = 0; q < kRegisters; ++q)
        out[q] = _mm512_permutexvar_pd(q % 2 ? high : low, values[q / 2 + kX * kRegisters / 2]);
    }
  }

  // The lowest metric of the used states.
  __attribute__((target("avx512f"))) static double Lowest(const __m512d (&values)[kRegisters]) {
    alignas(64) double all[8 * kRegisters];
    for (int q = 0; q < kRegisters; ++q) _mm512_store_pd(all + 8 * q, values[q]);
    return *std::min_element(all, all + std::min(kStates, 8 * kRegisters));
  }
};

// Four states a register (AVX2).
template <int kStates>
struct TLanes256 {
  static constexpr int kRegisters = kStates > 4 ? kStates / 4 : 1;
  static constexpr int kUsed = kStates >= 4 ? 0xF : (1 << kStates) - 1;
  static constexpr int kOdd = 0xA & kUsed;

  template <int kX>
  __attribute__((target("avx2"))) static void Gather(const __m256d (&values)[kRegisters], __m256d (&out)[kRegisters]) {
    if constexpr (kStates == 2) {
      out[0] = _mm256_permute4x64_pd(values[0], kX ? 0x55 : 0x00);  // lanes x x x x
    } else if constexpr (kStates == 4) {
      out[0] = _mm256_permute4x64_pd(values[0], kX ? 0xFA : 0x50);  // lanes 2x 2x 2x+1 2x+1
    } else {
      for (int q = 0; q < kRegisters; q += 2) {
        out[q] = _mm256_permute4x64_pd(values[q / 2 + kX * kRegisters / 2], 0x50);      // lanes 0 0 1 1
        out[q + 1] = _mm256_permute4x64_pd(values[q / 2 + kX * kRegisters / 2], 0xFA);  // lanes 2 2 3 3
      }
    }
  }

  __attribute__((target("avx2"))) static double Lowest(const __m256d (&values)[kRegisters]) {
    alignas(32) double all[4 * kRegisters];
    for (int q = 0; q < kRegisters; ++q) _mm256_store_pd(all + 4 * q, values[q]);
    return *std::min_element(all, all + std::min(kStates, 4 * kRegisters));
  }
};

constexpr double kUnreachable = std::numeric_limits<double>::infinity();

}  // namespace npml::lanes
