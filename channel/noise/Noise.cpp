#include "channel/noise/Noise.h"

#include <Random123/philox.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "channel/kernels/Kernels.h"
#include "channel/noise/NoiseBuilds.h"

namespace {

using noise::kBlocksPerChunk;
constexpr int kWordsPerBlock = 4;

using TWords = std::array<std::uint32_t, kBlocksPerChunk * kWordsPerBlock>;

// The words of blocks first ... first + count - 1 of (seed, stream, index).
inline void PhiloxWords(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::uint64_t first, int count,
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
// Converted through a signed 32-bit integer, which every vector width converts; each step is exact.
inline double UniformOpen(std::uint32_t word) {
  return (static_cast<double>(static_cast<std::int32_t>(word ^ 0x80000000u)) + 0x1p31 + 0.5) * 0x1p-32;
}

// ln x for x > 0 normal: x = m 2^e with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh(s),
// s = (m - 1) / (m + 1), |s| < 0.172, by its odd series to s^19 (error below 3e-17).
inline double NaturalLog(double x) {
  constexpr double kLn2High = 0x1.62e42feep-1, kLn2Low = 0x1.a39ef35793c76p-33;
  // Integer steps only, so the loops over many values stay free of branches.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t mantissaBits = (bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
  const std::uint64_t high = mantissaBits > 0x3FF6A09E667F3BCDull;  // m in [1, 2) above sqrt(2): halve it
  const double m = std::bit_cast<double>(mantissaBits - (high << 52));
  const double e = static_cast<double>(static_cast<std::int32_t>((bits >> 52) + high) - 1023);
  const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
  double series = 1.0 / 19;
#pragma GCC unroll 16
  for (int k = 8; k >= 0; --k) series = series * s2 + 1.0 / (2 * k + 1);
  return e * kLn2High + (e * kLn2Low + 2.0 * s * series);
}

// (-1)^j / (2j + odd)!, j = 0 ... count - 1: the Taylor coefficients of cos (odd = 0)
// and of sin / a (odd = 1) in powers of a^2.
template <int kCount>
constexpr std::array<double, kCount> TaylorCoefficients(int odd) {
  std::array<double, kCount> coefficients{};
  double factorial = 1;  // exact: 16! < 2^53
  for (int j = 0, n = 1; j < kCount; ++j) {
    for (; n <= 2 * j + odd; ++n) factorial *= n;
    coefficients[j] = (j % 2 ? -1.0 : 1.0) / factorial;
  }
  return coefficients;
}

// A polynomial in x by Horner's rule.
template <std::size_t kCount>
inline double Horner(const std::array<double, kCount>& coefficients, double x) {
  double sum = coefficients[kCount - 1];
#pragma GCC unroll 16
  for (int j = kCount - 2; j >= 0; --j) sum = sum * x + coefficients[j];
  return sum;
}

// cos and sin of 2 pi (w + 1/2) / 2^32: the quadrant from the top two bits, the rest an
// angle a in (-pi/4, pi/4) from the quadrant's middle, by Taylor series to a^16
// (truncation error below 5e-17).
inline void CosSinOfTurn(std::uint32_t word, double& cosine, double& sine) {
  constexpr double kHalfPi = 1.5707963267948966, kSqrtHalf = 0.7071067811865476;
  static constexpr std::array<double, 9> kCos = TaylorCoefficients<9>(0);
  static constexpr std::array<double, 8> kSin = TaylorCoefficients<8>(1);
  const double a = ((static_cast<double>(static_cast<std::int32_t>(word & 0x3FFFFFFFu)) + 0.5) * 0x1p-30 - 0.5) *
                   kHalfPi,
               a2 = a * a;
  const double cosA = Horner(kCos, a2), sinA = a * Horner(kSin, a2);
  // Rotated by pi/4, then by the quadrant q: odd quadrants swap cos and sin,
  // quadrants 1 and 2 negate the cos, quadrants 2 and 3 the sin.
  const double c = (cosA - sinA) * kSqrtHalf, s = (cosA + sinA) * kSqrtHalf;
  const std::uint32_t q = word >> 30;
  const double first = (q & 1) ? s : c, second = (q & 1) ? c : s;
  cosine = ((q ^ (q >> 1)) & 1) ? -first : first;
  sine = (q & 2) ? -second : second;
}

inline void BoxMullerInline(std::uint32_t radiusWord, std::uint32_t angleWord, double& first, double& second) {
  const double radius = std::sqrt(-2.0 * NaturalLog(UniformOpen(radiusWord)));
  double cosine, sine;
  CosSinOfTurn(angleWord, cosine, sine);
  first = radius * cosine;
  second = radius * sine;
}

// Box-Muller on the first `pairs` pairs of words.
[[gnu::always_inline]] inline void BoxMullerPairs(int pairs, const std::uint32_t* radiusWords,
                                                  const std::uint32_t* angleWords, double* firsts, double* seconds) {
  for (int i = 0; i < pairs; ++i) BoxMullerInline(radiusWords[i], angleWords[i], firsts[i], seconds[i]);
}

// The words of blocks first ... first + count - 1 as PhiloxWords gives them, one array a word:
// words[w][b] is word w of block first + b. Every block's rounds are the same steps on its own
// lanes, so the loops run on vectors (Philox4x32-10 as Random123 defines it).
using TWordColumns = std::uint32_t[kWordsPerBlock][kBlocksPerChunk];
[[gnu::always_inline]] inline void PhiloxColumns(std::uint64_t seed, std::uint32_t stream, std::uint64_t index,
                                                 std::uint64_t first, int count, TWordColumns& words) {
  constexpr std::uint64_t kMultiplier0 = 0xD2511F53, kMultiplier1 = 0xCD9E8D57;
  constexpr std::uint32_t kBump0 = 0x9E3779B9, kBump1 = 0xBB67AE85;
  for (int b = 0; b < count; ++b) {
    words[0][b] = static_cast<std::uint32_t>(first + b);
    words[1][b] = static_cast<std::uint32_t>(index);
    words[2][b] = static_cast<std::uint32_t>(index >> 32);
    words[3][b] = stream;
  }
  std::uint32_t key0 = static_cast<std::uint32_t>(seed), key1 = static_cast<std::uint32_t>(seed >> 32);
  for (int round = 0; round < 10; ++round, key0 += kBump0, key1 += kBump1)
    for (int b = 0; b < count; ++b) {
      const std::uint64_t product0 = kMultiplier0 * words[0][b], product1 = kMultiplier1 * words[2][b];
      words[0][b] = static_cast<std::uint32_t>(product1 >> 32) ^ words[1][b] ^ key0;
      words[1][b] = static_cast<std::uint32_t>(product1);
      words[2][b] = static_cast<std::uint32_t>(product0 >> 32) ^ words[3][b] ^ key1;
      words[3][b] = static_cast<std::uint32_t>(product0);
    }
}

// Box-Muller on (w0, w1) and on (w2, w3) of `blocks` blocks from `first` on.
using TNormalColumns = double[2][kBlocksPerChunk];
[[gnu::always_inline]] inline void NormalsOfBlocks(std::uint64_t seed, std::uint32_t stream, std::uint64_t index,
                                                   std::uint64_t first, int blocks, TNormalColumns& firsts,
                                                   TNormalColumns& seconds) {
  TWordColumns words;
  PhiloxColumns(seed, stream, index, first, blocks, words);
  BoxMullerPairs(blocks, words[0], words[1], firsts[0], seconds[0]);
  BoxMullerPairs(blocks, words[2], words[3], firsts[1], seconds[1]);
}

// The normals of `count` blocks from `first` on, written once and compiled into
// each build below, whose loops run on vectors of that build's width.
[[gnu::always_inline]] inline void NormalsOfChunk(std::uint64_t seed, std::uint32_t stream, std::uint64_t index,
                                                  std::uint64_t first, int count, double* out) {
  TNormalColumns firsts, seconds;
  // A whole chunk in loops of fixed length; the part chunk at a frame's end only as far as it needs.
  if (count == kBlocksPerChunk) NormalsOfBlocks(seed, stream, index, first, kBlocksPerChunk, firsts, seconds);
  else NormalsOfBlocks(seed, stream, index, first, count, firsts, seconds);
  for (int b = 0; b < count; ++b) {
    out[4 * b] = firsts[0][b];
    out[4 * b + 1] = seconds[0][b];
    out[4 * b + 2] = firsts[1][b];
    out[4 * b + 3] = seconds[1][b];
  }
}

}  // namespace

namespace noise {

void ChunkNormalsPlain(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::uint64_t first, int count,
                       double* out) {
  NormalsOfChunk(seed, stream, index, first, count, out);
}

[[gnu::target("arch=x86-64-v3")]] void ChunkNormalsAvx2(std::uint64_t seed, std::uint32_t stream, std::uint64_t index,
                                                        std::uint64_t first, int count, double* out) {
  NormalsOfChunk(seed, stream, index, first, count, out);
}

[[gnu::target("arch=x86-64-v4")]] void ChunkNormalsAvx512(std::uint64_t seed, std::uint32_t stream, std::uint64_t index,
                                                          std::uint64_t first, int count, double* out) {
  NormalsOfChunk(seed, stream, index, first, count, out);
}

TChunkNormals FastestChunkNormals() {
  static const TChunkNormals fastest = kernels::Fastest(kernels::kChunkNormals);
  return fastest;
}

void StandardNormalsWith(TChunkNormals chunkNormals, std::uint64_t seed, std::uint32_t stream, std::uint64_t index,
                         std::span<double> out) {
  constexpr std::size_t kChunk = kBlocksPerChunk * kWordsPerBlock;
  const std::size_t whole = out.size() / kChunk * kChunk;
  for (std::size_t base = 0; base < whole; base += kChunk)
    chunkNormals(seed, stream, index, base / kWordsPerBlock, kBlocksPerChunk, out.data() + base);
  if (whole == out.size()) return;
  // The last part chunk through a full one.
  double last[kChunk];
  const std::size_t rest = out.size() - whole;
  chunkNormals(seed, stream, index, whole / kWordsPerBlock,
               static_cast<int>((rest + kWordsPerBlock - 1) / kWordsPerBlock), last);
  std::copy_n(last, rest, out.data() + whole);
}

}  // namespace noise

double SigmaForSnrDb(double snrDb) { return SigmaForSnrDb(snrDb, 2.5); }

double SigmaForSnrDb(double snrDb, double signalPower) { return std::sqrt(signalPower / std::pow(10.0, snrDb / 10.0)); }

TNormalPair BoxMuller(std::uint32_t radiusWord, std::uint32_t angleWord) {
  TNormalPair pair;
  BoxMullerInline(radiusWord, angleWord, pair.first, pair.second);
  return pair;
}

void StandardNormals(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::span<double> out) {
  noise::StandardNormalsWith(noise::FastestChunkNormals(), seed, stream, index, out);
}

namespace {

// The eight bits of a byte, lowest first, as eight bytes 0 or 1.
constexpr auto kSpreadBits = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (int byte = 0; byte < 256; ++byte)
    for (int bit = 0; bit < 8; ++bit) table[byte][bit] = (byte >> bit) & 1;
  return table;
}();

}  // namespace

void RandomBits(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::span<std::uint8_t> out) {
  constexpr int kBitsPerBlock = kWordsPerBlock * 32;
  TWords words;
  const std::uint64_t blocks = (out.size() + kBitsPerBlock - 1) / kBitsPerBlock;
  for (std::uint64_t first = 0; first < blocks; first += kBlocksPerChunk) {
    const int count = static_cast<int>(std::min<std::uint64_t>(kBlocksPerChunk, blocks - first));
    PhiloxWords(seed, stream, index, first, count, words);
    const std::size_t base = first * kBitsPerBlock;
    const std::size_t size = std::min<std::size_t>(out.size() - base, std::size_t(count) * kBitsPerBlock);
    for (std::size_t w = 0; w * 32 < size; ++w) {
      std::uint8_t bits[32];
      for (int byte = 0; byte < 4; ++byte)
        std::memcpy(bits + 8 * byte, kSpreadBits[(words[w] >> (8 * byte)) & 0xFF].data(), 8);
      std::copy_n(bits, std::min<std::size_t>(32, size - w * 32), out.data() + base + w * 32);
    }
  }
}
