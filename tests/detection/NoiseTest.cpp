#include <Random123/philox.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <string>

#include "channel/kernels/Kernels.h"
#include "channel/noise/Noise.h"
#include "channel/noise/NoiseBuilds.h"

namespace {

std::vector<double> Normals(std::uint64_t seed, std::uint32_t stream, std::uint64_t index, std::size_t count) {
  std::vector<double> values(count);
  StandardNormals(seed, stream, index, values);
  return values;
}

}  // namespace

TEST(Noise, SigmaFollowsTheProgramsSnrConvention) {
  EXPECT_NEAR(SigmaForSnrDb(12), 0.397164, 1e-6);
  EXPECT_NEAR(SigmaForSnrDb(0), std::sqrt(2.5), 1e-12);
  EXPECT_NEAR(SigmaForSnrDb(16) / SigmaForSnrDb(6), std::pow(10.0, -0.5), 1e-12);
}

// The values are a function of their address alone: the same address gives the
// same values, a shorter request is a prefix of a longer one, and each part of
// the address changes them.
TEST(Noise, ValuesAreAFunctionOfTheirAddress) {
  const std::vector<double> reference = Normals(5, 3, 77, 1000);
  EXPECT_EQ(Normals(5, 3, 77, 1000), reference);
  const std::vector<double> prefix = Normals(5, 3, 77, 301);
  EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), reference.begin()));

  struct TAddress {
    std::uint64_t seed;
    std::uint32_t stream;
    std::uint64_t index;
  };
  const TAddress others[] = {{6, 3, 77}, {5, 4, 77}, {5, 3, 78}, {5 + (1ull << 32), 3, 77}, {5, 3, 77 + (1ull << 32)}};
  for (const TAddress& other : others) {
    const std::vector<double> values = Normals(other.seed, other.stream, other.index, 1000);
    int same = 0;
    for (std::size_t i = 0; i < values.size(); ++i) same += values[i] == reference[i];
    EXPECT_EQ(same, 0) << other.seed << " " << other.stream << " " << other.index;
  }
}

// The documented layout: key = seed, counter = {position / 4, index low, index
// high, stream}; normals from word pairs (w0, w1) and (w2, w3), bits from w0 up.
TEST(Noise, ValuesComeFromTheDocumentedPhiloxBlocks) {
  const std::uint64_t seed = 0x0123456789ABCDEFull, index = 0x0000000500000009ull;
  const std::uint32_t stream = 7;
  const std::vector<double> values = Normals(seed, stream, index, 11);
  std::vector<std::uint8_t> bits(260);
  RandomBits(seed, stream, index, bits);
  r123::Philox4x32 philox;
  const r123::Philox4x32::key_type key = {{0x89ABCDEFu, 0x01234567u}};
  for (std::uint32_t block = 0; block < 3; ++block) {
    const r123::Philox4x32::ctr_type words = philox({{block, 9u, 5u, stream}}, key);
    const TNormalPair first = BoxMuller(words.v[0], words.v[1]), second = BoxMuller(words.v[2], words.v[3]);
    const double expected[] = {first.first, first.second, second.first, second.second};
    for (std::uint32_t i = 0; i < 4 && 4 * block + i < values.size(); ++i)
      EXPECT_EQ(values[4 * block + i], expected[i]) << "block " << block << ", value " << i;
    for (std::uint32_t bit = 0; bit < 128 && 128 * block + bit < bits.size(); ++bit)
      EXPECT_EQ(bits[128 * block + bit], (words.v[bit / 32] >> (bit % 32)) & 1u) << "block " << block;
  }
}

// The program's own ln, cos and sin agree with the standard library's to rounding.
TEST(Noise, BoxMullerMatchesTheTextbookFormula) {
  const std::uint32_t words[] = {0u,          1u,          12345u,      0x3FFFFFFFu, 0x40000000u, 0x7FFFFFFFu,
                                 0x80000000u, 0xBFFFFFFFu, 0xC0000001u, 0xDEADBEEFu, 0xFFFFFFFEu, 0xFFFFFFFFu};
  for (std::uint32_t radiusWord : words)
    for (std::uint32_t angleWord : words) {
      const double u1 = (radiusWord + 0.5) / 4294967296.0, u2 = (angleWord + 0.5) / 4294967296.0;
      const double radius = std::sqrt(-2 * std::log(u1)), angle = 2 * std::numbers::pi * u2;
      const TNormalPair pair = BoxMuller(radiusWord, angleWord);
      EXPECT_NEAR(pair.first, radius * std::cos(angle), 1e-14 * (1 + radius)) << radiusWord << " " << angleWord;
      EXPECT_NEAR(pair.second, radius * std::sin(angle), 1e-14 * (1 + radius)) << radiusWord << " " << angleWord;
    }
}

// Two million values at a fixed address: mean, variance, a tail fraction and
// the fourth moment, against bounds of more than six standard errors.
TEST(Noise, NormalsHaveTheMomentsOfAStandardNormal) {
  constexpr std::size_t kCount = 2'000'000;
  const std::vector<double> values = Normals(42, 1, 0, kCount);
  double sum = 0, squares = 0, fourth = 0;
  std::size_t beyondTwo = 0;
  for (double v : values) {
    sum += v;
    squares += v * v;
    fourth += v * v * v * v;
    beyondTwo += std::abs(v) > 2;
  }
  const double n = kCount;
  EXPECT_NEAR(sum / n, 0.0, 6 / std::sqrt(n));                       // sd 1
  EXPECT_NEAR(squares / n, 1.0, 6 * std::sqrt(2 / n));               // sd sqrt(2)
  EXPECT_NEAR(fourth / n, 3.0, 6 * std::sqrt(96 / n));               // sd sqrt(105 - 9)
  EXPECT_NEAR(beyondTwo / n, 0.0455003, 6 * std::sqrt(0.0455 / n));  // P(|z| > 2)
}

TEST(Noise, RandomBitsAreBalancedAndAddressed) {
  std::vector<std::uint8_t> bits(1'000'000), other(1'000'000);
  RandomBits(3, 0, 0, bits);
  RandomBits(3, 0, 1, other);
  std::size_t ones = 0, same = 0;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    ASSERT_LE(bits[i], 1);
    ones += bits[i];
    same += bits[i] == other[i];
  }
  EXPECT_NEAR(ones / 1e6, 0.5, 6 * 0.5 / 1e3);
  EXPECT_NEAR(same / 1e6, 0.5, 6 * 0.5 / 1e3);
}

namespace {

std::vector<double> NormalsOf(noise::TChunkNormals build, std::uint64_t seed, std::uint32_t stream, std::uint64_t index,
                              std::size_t count) {
  std::vector<double> values(count);
  noise::StandardNormalsWith(build, seed, stream, index, values);
  return values;
}

// The first position where two sequences differ in any bit, or -1.
long FirstDifference(const std::vector<double>& a, const std::vector<double>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return static_cast<long>(i);
  return -1;
}

}  // namespace

// The plain build's words are Random123's Philox4x32 blocks over whole and part
// chunks, at addresses whose every word matters (high halves of seed and index too).
TEST(Noise, ThePlainBuildDrawsRandom123sPhiloxBlocks) {
  constexpr std::size_t kChunk = noise::kBlocksPerChunk * 4;
  struct TAddress {
    std::uint64_t seed;
    std::uint32_t stream;
    std::uint64_t index;
  };
  const TAddress addresses[] = {{1, 0, 0}, {0xFEDCBA9876543210ull, 0x8000'0001u, 0xFFFF'FFFF'0000'0003ull}};
  for (const TAddress& a : addresses) {
    const std::vector<double> values = NormalsOf(&noise::ChunkNormalsPlain, a.seed, a.stream, a.index, 3 * kChunk + 7);
    r123::Philox4x32 philox;
    const r123::Philox4x32::key_type key = {
        {static_cast<std::uint32_t>(a.seed), static_cast<std::uint32_t>(a.seed >> 32)}};
    for (std::uint32_t block = 0; 4 * block < values.size(); ++block) {
      const r123::Philox4x32::ctr_type words = philox(
          {{block, static_cast<std::uint32_t>(a.index), static_cast<std::uint32_t>(a.index >> 32), a.stream}}, key);
      const TNormalPair first = BoxMuller(words.v[0], words.v[1]), second = BoxMuller(words.v[2], words.v[3]);
      const double expected[] = {first.first, first.second, second.first, second.second};
      for (std::uint32_t i = 0; i < 4 && 4 * block + i < values.size(); ++i)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(values[4 * block + i]), std::bit_cast<std::uint64_t>(expected[i]))
            << "seed " << a.seed << ", block " << block << ", value " << i;
    }
  }
}

// The generator runs the widest build the processor has, and StandardNormals is that build's.
TEST(Noise, StandardNormalsRunsTheWidestBuildThisProcessorRuns) {
  noise::TChunkNormals widest = &noise::ChunkNormalsPlain;
  for (const auto& build : kernels::kChunkNormals)
    if (kernels::ProcessorRuns(build.instructionSet)) {
      widest = build.function;
      break;
    }
  EXPECT_EQ(noise::FastestChunkNormals(), widest);
  const std::vector<double> values = Normals(9, 2, 5, 5000);
  EXPECT_EQ(FirstDifference(values, NormalsOf(widest, 9, 2, 5, 5000)), -1);
}
