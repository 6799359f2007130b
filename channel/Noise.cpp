#include "channel/Noise.h"

#include <Random123/philox.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

// Blocks generated at a time: their words sit in a small array the Box-Muller loop reads.
constexpr int kBlocksPerChunk = 64;
constexpr int kWordsPerBlock = 4;

using TWords = std::array<std::uint32_t, kBlocksPerChunk * kWordsPerBlock>;

// The words of blocks first ... first + count - 1 of (seed, stream, index).
void PhiloxWords(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::uint64_t first, int count,
                 TWords& words) {
  r123::Philox4x32 philox;
  const r123::Philox4x32::key_type key = {{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)}};
  for (int block = 0; block < count; ++block) {
    const r123::Philox4x32::ctr_type counter = {{static_cast<std::uint32_t>(first + block),
                                                 static_cast<std::uint32_t>(index),
                                                 static_cast<std::uint32_t>(index >> 32), stream}};
    const r123::Philox4x32::ctr_type out = philox(counter, key);
    for (int w = 0; w < kWordsPerBlock; ++w) words[block * kWordsPerBlock + w] = out.v[w];
  }
}

// u = (w + 1/2) / 2^32, in (0, 1).
double UniformOpen(std::uint32_t word) { return (static_cast<double>(word) + 0.5) * 0x1p-32; }

// ln x for x > 0 normal: x = m 2^e with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh(s),
// s = (m - 1) / (m + 1), |s| < 0.172, by its odd series to s^19 (error below 3e-17).
double NaturalLog(double x) {
  constexpr double kLn2High = 0x1.62e42feep-1, kLn2Low = 0x1.a39ef35793c76p-33;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const double mantissa = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const bool high = mantissa > 1.4142135623730951;
  const double m = high ? mantissa * 0.5 : mantissa;
  const double e = static_cast<double>(static_cast<std::int64_t>(bits >> 52) - 1023 + (high ? 1 : 0));
  const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
  double series = 1.0 / 19;
  for (int k = 8; k >= 0; --k) series = series * s2 + 1.0 / (2 * k + 1);
  return e * kLn2High + (e * kLn2Low + 2.0 * s * series);
}

// cos and sin of 2 pi (w + 1/2) / 2^32: the quadrant from the top two bits, the rest an
// angle a in (-pi/4, pi/4) from the quadrant's middle, by Taylor series to a^16.
TNormalPair CosSinOfTurn(std::uint32_t word) {
  constexpr double kHalfPi = 1.5707963267948966, kSqrtHalf = 0.7071067811865476;
  const double a = ((static_cast<double>(word & 0x3FFFFFFFu) + 0.5) * 0x1p-30 - 0.5) * kHalfPi, a2 = a * a;
  double sinA = 1.0, cosA = 1.0;
  for (int n = 15; n >= 3; n -= 2) sinA = 1.0 - sinA * a2 * (1.0 / (n * (n - 1)));
  for (int n = 16; n >= 2; n -= 2) cosA = 1.0 - cosA * a2 * (1.0 / (n * (n - 1)));
  sinA *= a;
  // Rotated by pi/4, then by the quadrant.
  const double c = (cosA - sinA) * kSqrtHalf, s = (cosA + sinA) * kSqrtHalf;
  switch (word >> 30) {
    case 0: return {c, s};
    case 1: return {-s, c};
    case 2: return {-c, -s};
    default: return {s, -c};
  }
}

}  // namespace

double SigmaForSnrDb(double snrDb) { return std::sqrt(2.5 / std::pow(10.0, snrDb / 10.0)); }

TNormalPair BoxMuller(std::uint32_t radiusWord, std::uint32_t angleWord) {
  const double radius = std::sqrt(-2.0 * NaturalLog(UniformOpen(radiusWord)));
  const TNormalPair turn = CosSinOfTurn(angleWord);
  return {radius * turn.first, radius * turn.second};
}

void StandardNormals(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::span<double> out) {
  TWords words;
  const std::uint64_t blocks = (out.size() + kWordsPerBlock - 1) / kWordsPerBlock;
  for (std::uint64_t first = 0; first < blocks; first += kBlocksPerChunk) {
    const int count = static_cast<int>(std::min<std::uint64_t>(kBlocksPerChunk, blocks - first));
    PhiloxWords(seed, stream, index, first, count, words);
    const std::size_t base = first * kWordsPerBlock;
    const std::size_t size = std::min<std::size_t>(out.size() - base, count * kWordsPerBlock);
    for (std::size_t i = 0; i < size; i += 2) {
      const TNormalPair pair = BoxMuller(words[i], words[i + 1]);
      out[base + i] = pair.first;
      if (i + 1 < size) out[base + i + 1] = pair.second;
    }
  }
}

void RandomBits(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::span<std::uint8_t> out) {
  constexpr int kBitsPerBlock = kWordsPerBlock * 32;
  TWords words;
  const std::uint64_t blocks = (out.size() + kBitsPerBlock - 1) / kBitsPerBlock;
  for (std::uint64_t first = 0; first < blocks; first += kBlocksPerChunk) {
    const int count = static_cast<int>(std::min<std::uint64_t>(kBlocksPerChunk, blocks - first));
    PhiloxWords(seed, stream, index, first, count, words);
    const std::size_t base = first * kBitsPerBlock;
    const std::size_t size = std::min<std::size_t>(out.size() - base, std::size_t(count) * kBitsPerBlock);
    for (std::size_t i = 0; i < size; ++i) out[base + i] = (words[i / 32] >> (i % 32)) & 1u;
  }
}
