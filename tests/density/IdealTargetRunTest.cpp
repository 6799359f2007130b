// A run on the ideal channel with a target of its own, as the detection window
// shows it: the target's levels plus the ideal run's own noise pattern at that
// target's sigma, read by the target's Viterbi detector.

#include <gtest/gtest.h>

#include <cmath>

#include "channel/noise/Noise.h"
#include "channel/runs/IdealTargetRun.h"
#include "channel/runs/RunDetection.h"
#include "testkit/SeriesRuns.h"

// On the E2PR4 target the run is the ideal channel's own: the same noisy
// samples and the same Viterbi decisions as DetectRun, so a target changes only
// the levels and sigma, never the noise drawn.
TEST(IdealTargetRun, OnE2pr4ItIsTheIdealChannelsRun) {
  const TRunRecord first = FirstSeriesRun();
  for (const std::optional<double> snr : {std::optional<double>(), std::optional<double>(8.0)}) {
    const TRunDetection ideal = DetectRun(first.rawBits, first.precodedBits, snr, 3, 5);
    const TRecordingRun run = DetectIdealTargetRun(first.precodedBits, NamedTarget("e2pr4"), snr, 3, 5);
    ASSERT_EQ(run.equalized.size(), static_cast<std::size_t>(kRunSamples));
    for (int k = 0; k < kRunSamples; ++k) EXPECT_DOUBLE_EQ(run.equalized[k], ideal.noisy[k]) << k;
    for (int k = 0; k < kBitsPerRun; ++k) EXPECT_EQ(run.detected[k], ideal.viterbiPrecoded[k]) << k;
    EXPECT_EQ(run.userErrors, ideal.viterbiErrors);
    EXPECT_EQ(run.sigma, ideal.sigma);
  }
}

// Other targets: their own levels and memory, sigma from |g|^2 / 4, the same noise pattern.
TEST(IdealTargetRun, EachTargetHasItsLevelsAndSigma) {
  const TRunRecord first = FirstSeriesRun();
  const TRunSamples pattern = RunNoisePattern(1, 1);
  for (const char* name : {"pr4", "epr4", "pr2", "pr1221"}) {
    const TPartialResponseTarget target = NamedTarget(name);
    const TRecordingRun quiet = DetectIdealTargetRun(first.precodedBits, target, std::nullopt, 1, 1);
    const TRecordingRun noisy = DetectIdealTargetRun(first.precodedBits, target, 12.0, 1, 1);
    const std::size_t samples = static_cast<std::size_t>(kBitsPerRun + target.Memory());
    ASSERT_EQ(quiet.equalized.size(), samples) << name;
    EXPECT_EQ(quiet.writtenErrors, 0) << name;
    EXPECT_EQ(quiet.detected, quiet.written) << name;
    ASSERT_TRUE(noisy.sigma) << name;
    EXPECT_DOUBLE_EQ(*noisy.sigma, std::sqrt(target.SignalPower() / std::pow(10.0, 1.2))) << name;
    for (std::size_t k = 0; k < samples; ++k)
      EXPECT_NEAR(noisy.equalized[k] - quiet.equalized[k], *noisy.sigma * pattern[k], 1e-12) << name << " " << k;
    EXPECT_EQ(noisy.design.target.g, target.g);
    EXPECT_EQ(noisy.readBack, noisy.equalized);
  }
}
