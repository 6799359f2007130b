// The ideal channel with any target: the target's own levels plus white noise
// at SNR = 10 log10((|g|^2 / 4) / sigma^2), counted as a recording channel
// counts (written bits, their events, the user bits of each precoder); the
// E2PR4 target keeps its own counts.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "channel/ber/IdealTargetFrames.h"
#include "channel/ber/PointRunner.h"
#include "channel/noise/Noise.h"
#include "channel/targets/GaussianTail.h"
#include "channel/targets/TargetDistance.h"

namespace {

TPointSettings IdealPoint(const char* target, double snrDb, std::uint64_t bits) {
  TPointSettings settings;
  settings.idealTarget = NamedTarget(target);
  settings.snrMilliDb = std::lround(snrDb * 1000);
  settings.seed = 5;
  settings.frameBits = 4096;
  settings.maxBits = bits;
  settings.threads = 2;
  return settings;
}

}  // namespace

// The written-bit error rate follows the minimum-distance estimate
// (bit errors a position) * Q(d_min / 2 sigma), loosely: the events just above d_min add a little.
TEST(IdealTargetPoint, WrittenBitErrorsFollowTheMinimumDistanceEstimate) {
  struct TCase {
    const char* target;
    double snrDb;
  };
  for (const TCase c : {TCase{"pr4", 8}, TCase{"pr4", 10}, TCase{"epr4", 8}, TCase{"epr4", 10}, TCase{"pr2", 10}}) {
    const TPointSettings settings = IdealPoint(c.target, c.snrDb, 2'000'000);
    const TPointCounts counts = RunPoint(settings);
    const TPartialResponseTarget target = *settings.idealTarget;
    const TTargetMinimumDistance least = FindTargetMinimumDistance(target);
    const double sigma = SigmaForSnrDb(c.snrDb, target.SignalPower());
    const double estimate = least.bitErrors * GaussianTail(std::sqrt(least.distanceSquared) / (2 * sigma));
    const double ber = static_cast<double>(counts.bitErrors) / static_cast<double>(counts.bits);
    EXPECT_GT(counts.bitErrors, 100u) << c.target << " " << c.snrDb;
    EXPECT_GT(ber, 0.7 * estimate) << c.target << " " << c.snrDb;
    EXPECT_LT(ber, 2.0 * estimate) << c.target << " " << c.snrDb;
  }
}

// PR4 and EPR4 at one SNR: the same Q(sqrt(SNR)) at d_min, so their rates lie
// within their multiplicities of each other, while E2PR4's d_min^2 / |g|^2 = 0.6
// costs it about 2.2 dB: counted alike, written bits all.
TEST(IdealTargetPoint, TheTargetsCompareAsTheirDistancesSay) {
  const TPointCounts pr4 = RunPoint(IdealPoint("pr4", 9, 1'000'000));
  const TPointCounts epr4 = RunPoint(IdealPoint("epr4", 9, 1'000'000));
  const TPointCounts e2pr4 = RunPoint(IdealPoint("e2pr4", 9, 1'000'000));
  EXPECT_LT(pr4.bitErrors, 3 * epr4.bitErrors);
  EXPECT_LT(epr4.bitErrors, 3 * pr4.bitErrors);
  EXPECT_GT(e2pr4.bitErrors, 2 * pr4.bitErrors);
  EXPECT_EQ(e2pr4.thresholdErrors, 0u);
}

// Without a target named the ideal channel counts as it always has: user bits and the threshold detector;
// E2PR4 named counts written bits as every other target does, its user bits through the same precoder.
TEST(IdealTargetPoint, WithoutATargetNamedTheIdealChannelCountsAsBefore) {
  TPointSettings named = IdealPoint("e2pr4", 9, 200'000);
  TPointSettings unnamed = named;
  unnamed.idealTarget.reset();
  const TPointCounts own = RunPoint(unnamed), written = RunPoint(named);
  EXPECT_GT(own.thresholdErrors, 0u);
  EXPECT_TRUE(own.userBitErrors.empty());
  EXPECT_EQ(written.thresholdErrors, 0u);
  ASSERT_EQ(written.userBitErrors.size(), 1u);
  // The same channel and SNR: the user-bit rates agree within the noise of 200,000 bits.
  const double ownRate = static_cast<double>(own.bitErrors) / 200'000;
  const double writtenRate = static_cast<double>(written.userBitErrors[0]) / 200'000;
  EXPECT_NEAR(writtenRate, ownRate, 0.25 * ownRate);
  EXPECT_FALSE(CountsWrittenBits(unnamed));
  EXPECT_TRUE(CountsWrittenBits(named));
}

// Each precoder asked for gets its user bits: with P = 0 they are the written bits,
// with P > 0 a written-bit error makes one or two user-bit errors.
TEST(IdealTargetPoint, UserBitsAreCountedForEachPrecoder) {
  TPointSettings settings = IdealPoint("pr4", 7, 300'000);
  settings.precoders = {0, 2, 4};
  const TPointCounts counts = RunPoint(settings);
  ASSERT_EQ(counts.userBitErrors.size(), 3u);
  EXPECT_EQ(counts.userBitErrors[0], counts.bitErrors);
  for (std::size_t p : {1u, 2u}) {
    EXPECT_GT(counts.userBitErrors[p], counts.bitErrors) << p;
    EXPECT_LE(counts.userBitErrors[p], 2 * counts.bitErrors) << p;
  }
  EXPECT_EQ(counts.thresholdErrors, 0u);
}

// Without noise worth the name a frame's samples are the target's levels of its
// written bits, the tail of m zeros ending it; PR2's levels (sum g != 0) are 1/2 sum g_i x_{k-i}.
TEST(IdealTargetFrames, SamplesAreTheTargetsLevelsOfTheWrittenBits) {
  for (const char* name : {"pr4", "epr4", "pr2", "pr1221"}) {
    const TPartialResponseTarget target = NamedTarget(name);
    TIdealTargetFrames frames(target, 3, 300'000, 64, {4});
    const std::span<const double> samples = frames.Make(0, 7).input;
    ASSERT_EQ(samples.size(), 64u + static_cast<std::size_t>(target.Memory()));
    // Read back level by level from the known state: the decisions of a perfect detector.
    std::vector<std::uint8_t> written(samples.size(), 0);
    int state = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
      const bool one = k < 64 && std::abs(samples[k] - target.BranchLevel(state, 1)) <
                                     std::abs(samples[k] - target.BranchLevel(state, 0));
      written[k] = one ? 1 : 0;
      double byHand = 0;  // 1/2 sum g_i (2c_{k-i} - 1), c = 0 before the frame
      for (std::size_t i = 0; i < target.g.size(); ++i) byHand += target.g[i] * (2 * (k >= i ? written[k - i] : 0) - 1);
      EXPECT_NEAR(samples[k], byHand / 2, 1e-9) << name << " " << k;
      state = ((state << 1) | written[k]) & (target.States() - 1);
    }
    written.resize(64);
    const TPointCounts counts = frames.Count(0, written);
    EXPECT_EQ(counts.bitErrors, 0u) << name;
    EXPECT_EQ(counts.bits, 64u);
  }
}
