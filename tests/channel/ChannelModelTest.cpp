#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "channel/simulator/ChannelModel.h"
#include "channel/simulator/RandomBits.h"
#include "channel/simulator/Run.h"
#include "testkit/GoldenRuns.h"

namespace {

std::string Bits(const std::int32_t* values) {
  std::string text;
  for (int k = 0; k < kBitsPerRun; ++k) text += std::to_string(values[k]);
  return text;
}

std::string Samples(const int* values) {
  std::string text;
  for (int k = 0; k < kBitsPerRun; ++k) {
    if (k) text += ' ';
    text += std::to_string(values[k]);
  }
  return text;
}

struct Channel {
  std::int32_t raw[kBitsPerRun], precoded[kBitsPerRun], sampled[kBitsPerRun], nrzi[kBitsPerRun];
  void Encode() { EncodeChannel(raw, precoded, sampled, nrzi); }
};

}  // namespace

// The only test that draws from the program's generator: the runs after start.
TEST(ChannelModel, TheFirstThreeRunsAfterStart) {
  for (const golden::Run& run : golden::kRuns) {
    Channel got;
    GenerateRunBits(ProgramGenerator(), got.raw, got.precoded, got.sampled, got.nrzi);
    EXPECT_EQ(Bits(got.raw), run.raw);
    EXPECT_EQ(Bits(got.precoded), run.precoded);
    EXPECT_EQ(Bits(got.nrzi), run.nrzi);
    EXPECT_EQ(Samples(got.sampled), Samples(run.sampled.data()));
  }
}

TEST(ChannelModel, AllZeroBitsGiveAllZeroSequences) {
  Channel run{};
  run.Encode();
  EXPECT_EQ(Bits(run.precoded), std::string(40, '0'));
  EXPECT_EQ(Bits(run.nrzi), std::string(40, '0'));
  EXPECT_EQ(Samples(run.sampled), Samples(run.raw));
}

TEST(ChannelModel, ASingleOneShowsThePrecoderPeriodAndTheShortenedFirstSamples) {
  Channel run{};
  run.raw[0] = 1;
  run.Encode();
  std::string precoded, nrzi, sampled = "1 2 0 -2";
  for (int i = 0; i < 10; ++i) {
    precoded += "1000";
    nrzi += "1100";
  }
  for (int i = 0; i < 9; ++i) sampled += " 0 2 0 -2";
  EXPECT_EQ(Bits(run.precoded), precoded);
  EXPECT_EQ(Bits(run.nrzi), nrzi);
  EXPECT_EQ(Samples(run.sampled), sampled);
}

// A receiver undoes each stage: the precoder by b[k] xor b[k-4], the NRZI
// mapping by summing d modulo 2; and every sample is a level of the target.
TEST(ChannelModel, RandomRunsCanBeDecodedBack) {
  TLinearCongruential generator;
  for (int trial = 0; trial < 2000; ++trial) {
    Channel run{};
    for (int& bit : run.raw) bit = generator.Next() % 2;
    run.Encode();
    int integrated = 0;
    for (int k = 0; k < kBitsPerRun; ++k) {
      const int delayed = k < 4 ? 0 : run.precoded[k - 4];
      ASSERT_EQ(run.precoded[k] ^ delayed, run.raw[k]) << "trial " << trial << ", k " << k;
      integrated ^= run.nrzi[k];
      ASSERT_EQ(integrated, run.precoded[k]) << "trial " << trial << ", k " << k;
      ASSERT_GE(run.sampled[k], -3);
      ASSERT_LE(run.sampled[k], 3);
    }
    // The target has a zero at DC: the samples of a run sum to the precoded
    // bits at its end that have not yet passed all five taps.
    int sum = 0;
    for (int v : run.sampled) sum += v;
    const auto& b = run.precoded;
    ASSERT_EQ(sum, b[39] + 3 * b[38] + 3 * b[37] + b[36]) << "trial " << trial;
  }
}

// A long frame goes through the same steps: its first 40 values are those of a
// run with the same bits, later ones follow the same recurrences, and the
// detection overloads (bytes in, real samples out) agree with the run's.
TEST(ChannelModel, LongFramesAreEncodedByTheSameSteps) {
  constexpr std::size_t kFrame = 4096;
  TLinearCongruential generator;
  std::vector<std::int32_t> raw(kFrame), precoded(kFrame), sampled(kFrame), nrzi(kFrame);
  for (std::int32_t& bit : raw) bit = generator.Next() % 2;
  EncodeChannel(raw, precoded, sampled, nrzi);

  Channel run{};
  std::copy_n(raw.begin(), kBitsPerRun, run.raw);
  run.Encode();
  EXPECT_EQ(Bits(run.precoded), Bits(precoded.data()));
  EXPECT_EQ(Samples(run.sampled), Samples(sampled.data()));
  EXPECT_EQ(Bits(run.nrzi), Bits(nrzi.data()));

  std::vector<std::uint8_t> rawBytes(raw.begin(), raw.end()), precodedBytes(kFrame);
  std::vector<double> samples(kFrame);
  PrecodeBits(rawBytes, precodedBytes);
  TargetSamples(precodedBytes, samples);
  for (std::size_t k = 4; k < kFrame; ++k) {
    ASSERT_EQ(precoded[k], raw[k] ^ precoded[k - 4]) << k;
    ASSERT_EQ(sampled[k], precoded[k] + 2 * precoded[k - 1] - 2 * precoded[k - 3] - precoded[k - 4]) << k;
    ASSERT_EQ(nrzi[k], precoded[k] ^ precoded[k - 1]) << k;
  }
  for (std::size_t k = 0; k < kFrame; ++k) {
    ASSERT_EQ(precodedBytes[k], precoded[k]) << k;
    ASSERT_EQ(samples[k], sampled[k]) << k;
  }
}
