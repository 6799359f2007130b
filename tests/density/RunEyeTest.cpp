// The eye diagram's signal between samples: it passes through the run's own
// equalised samples, follows the channel's continuous read-back in the right
// direction of time, and carries the run's noise on the line between samples.

#include <gtest/gtest.h>

#include <vector>

#include "channel/runs/RunEye.h"
#include "testkit/SeriesRuns.h"

namespace {

// Points per sample interval: offset i lies at tau = i / 8, from 0 to 0.875. The next sample's
// offset 0 continues from there.
constexpr int kOffsets = 8;

struct EyeCase {
  const char* what;
  TRecordingRunSettings settings;
  // Empty means a run without noise.
  std::optional<double> snr;
};

// The order matters: later tests take kCases[0] as the case without noise or jitter, and kCases[1]
// as the same settings with noise.
const EyeCase kCases[] = {
    {"Lorentzian Ds 2.5, EPR4, noiseless", {{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0}, {}},
    {"Lorentzian Ds 2.5, EPR4, 22 dB", {{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0}, 22},
    {"tanh Ds 1.5, PR4, jitter 0.05, 18 dB", {{TTransitionShape::Tanh, 1.5, 0, 64}, NamedTarget("pr4"), 11, 0.05}, 18},
    {"Lorentzian Ds 3, optimised, 25 dB", {{TTransitionShape::Lorentz, 3.0, 0, 64}, std::nullopt, 21, 0.02}, 25},
};

// Offset 0 must equal the run's sample exactly, not merely within a tolerance, in every case,
// including those with jitter.
TEST(RunEye, PassesThroughTheRunsOwnEqualisedSamples) {
  const TRunRecord record = FirstSeriesRun();
  for (const EyeCase& c : kCases) {
    const TRecordingRun run = DetectRecordingRun(record.precodedBits, c.settings, c.snr, 3, 7);
    // Seed 3 and run number 7 are the ones the run was made with. The eye is given them again so
    // that it can draw the same random patterns.
    const TRunEye eye = EqualizedBetweenSamples(record.precodedBits, c.settings, run, 3, 7, kOffsets);
    ASSERT_EQ(eye.Samples(), static_cast<int>(run.equalized.size())) << c.what;
    for (int k = 0; k < eye.Samples(); ++k) ASSERT_EQ(eye.At(k, 0), run.equalized[k]) << c.what << ", sample " << k;
  }
}

// Without noise or jitter, z(k + tau) is the taps over the untruncated read-back at n + tau.
TEST(RunEye, FollowsTheContinuousReadBackForwardInTime) {
  const TRunRecord record = FirstSeriesRun();
  const EyeCase& c = kCases[0];
  const TRecordingRun run = DetectRecordingRun(record.precodedBits, c.settings, c.snr, 3, 7);
  const TRunEye eye = EqualizedBetweenSamples(record.precodedBits, c.settings, run, 3, 7, kOffsets);
  // The frame holds the data bits and the tail for the target's memory, so the last samples see
  // the same bits as in the run.
  const std::vector<std::uint8_t> frame = RunFrame(record.precodedBits, run.design.target.Memory());
  const int taps = static_cast<int>(run.design.taps.size());
  for (int k = 0; k < eye.Samples(); ++k)
    for (int i = 0; i < kOffsets; ++i) {
      // Tau is added to the position, so a signal running backwards between samples would fail at
      // offsets other than 0. The 1e-3 tolerance leaves room for the sampled response's
      // truncation.
      const double tau = static_cast<double>(i) / kOffsets;
      double z = 0;
      for (int j = 0; j < taps; ++j)
        z += run.design.taps[j] * ReadBackAt(c.settings.channel, frame, k + run.design.delay - j + tau);
      ASSERT_NEAR(eye.At(k, i), z, 1e-3) << "sample " << k << " offset " << i;
    }
}

// The noise between samples n and n + 1 lies on the line between theirs, through the taps.
TEST(RunEye, CarriesTheRunsNoiseOnTheLineBetweenSamples) {
  const TRunRecord record = FirstSeriesRun();
  const EyeCase& noisy = kCases[1];
  const TRecordingRun run = DetectRecordingRun(record.precodedBits, noisy.settings, noisy.snr, 3, 7);
  // Only sigma is cleared; taps, delay and read-back stay the same. Subtracting the two eyes then
  // leaves the noise's share alone.
  TRecordingRun quiet = run;
  quiet.sigma.reset();
  const TRunEye withNoise = EqualizedBetweenSamples(record.precodedBits, noisy.settings, run, 3, 7, kOffsets);
  const TRunEye without = EqualizedBetweenSamples(record.precodedBits, noisy.settings, quiet, 3, 7, kOffsets);
  // One value more than the read-back has samples, because the line from its last sample needs the
  // noise at n + 1.
  const std::vector<double> noise = RunNoise(3, 7, run.readBack.size() + 1, *run.sigma);
  const int taps = static_cast<int>(run.design.taps.size());
  for (int k = 0; k < withNoise.Samples(); ++k)
    for (int i = 0; i < kOffsets; ++i) {
      const double tau = static_cast<double>(i) / kOffsets;
      double expected = 0;
      for (int j = 0; j < taps; ++j) {
        // Noise index 0 belongs to position firstSample, as in the read-back.
        const std::size_t n = static_cast<std::size_t>(k + run.design.delay - j - run.firstSample);
        // At offset 2 of 8, tau is 0.25, so the noise is 0.75 of sample n's value plus 0.25 of the
        // next one's. Each tap weights its own interpolated value.
        expected += run.design.taps[j] * ((1 - tau) * noise[n] + tau * noise[n + 1]);
      }
      ASSERT_NEAR(withNoise.At(k, i) - without.At(k, i), expected, 1e-9) << "sample " << k << " offset " << i;
    }
}

// Zero offsets per sample would leave nothing to draw and make the step 1 / offsets meaningless,
// so the call must throw std::invalid_argument.
TEST(RunEye, RefusesAnEyeWithoutPoints) {
  const TRunRecord record = FirstSeriesRun();
  const TRecordingRun run = DetectRecordingRun(record.precodedBits, kCases[0].settings, {}, 3, 7);
  EXPECT_THROW(EqualizedBetweenSamples(record.precodedBits, kCases[0].settings, run, 3, 7, 0), std::invalid_argument);
}

}  // namespace
