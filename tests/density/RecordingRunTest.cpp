// A run written on a recording channel and read back as the detection window
// shows it: its read-back against the channel's own read-back and the run's
// noise pattern, its equalised samples against the taps DesignEqualizer gives
// for the same settings, its bits against the target's Viterbi detector.

#include <gtest/gtest.h>

#include <vector>

#include "channel/detectors/Detection.h"
#include "channel/detectors/TargetViterbi.h"
#include "channel/noise/Noise.h"
#include "channel/recording/PeakSnr.h"
#include "channel/runs/RecordingRun.h"
#include "testkit/SeriesRuns.h"

namespace {

struct SettingsCase {
  const char* what;
  TRecordingRunSettings settings;
  double snr;
};

// The cases cover both transition shapes, a named target and one left to the design
// (std::nullopt), and jitter both absent and present.
std::vector<SettingsCase> Cases() {
  TRecordingRunSettings lorentzEpr4{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0};
  TRecordingRunSettings tanhPr4{{TTransitionShape::Tanh, 1.5, 0, 64}, NamedTarget("pr4"), 11, 0.05};
  TRecordingRunSettings optimised{{TTransitionShape::Lorentz, 3.0, 0, 64}, std::nullopt, 21, 0.02};
  return {{"Lorentzian Ds 2.5, EPR4, 15 taps", lorentzEpr4, 22},
          {"tanh Ds 1.5, PR4, 11 taps, jitter 0.05", tanhPr4, 18},
          {"Lorentzian Ds 3, optimised target, 21 taps, jitter 0.02", optimised, 25}};
}

// Recomputes every stage from the stage before it as the run reports it: taps from the settings,
// samples from the read-back, bits from the samples. A failure therefore points to the stage that
// broke. The tap and size checks use ASSERT because the loops below index by them.
TEST(RecordingRun, EqualisedSamplesAreTheReadBackThroughTheDesignedTapsAndTheBitsAreTheTargetsViterbi) {
  const std::vector<TRunRecord> runs = SeriesRuns(5);
  for (const SettingsCase& c : Cases()) {
    TEqualizerSettings equalizer;
    equalizer.channel = c.settings.channel;
    equalizer.target = c.settings.target;
    equalizer.taps = c.settings.taps;
    // The design depends on the noise level as well as on the channel, so sigma must come from the
    // same SNR that the run is given.
    equalizer.sigma = SigmaForPeakSnrDb(c.snr);
    equalizer.jitter = c.settings.jitter;
    const TEqualizerDesign design = DesignEqualizer(equalizer);
    for (int n = 1; n <= 5; ++n) {
      // Run numbers start at 1 and the vector at 0, hence n - 1. The run number also goes into the
      // call itself.
      const TRecordingRun run = DetectRecordingRun(runs[n - 1].precodedBits, c.settings, c.snr, 1, n);
      ASSERT_EQ(run.design.taps, design.taps) << c.what;
      ASSERT_EQ(run.design.delay, design.delay) << c.what;
      const int taps = static_cast<int>(design.taps.size()), memory = design.target.Memory();
      // The target's memory adds one sample per tail bit, so EPR4 with its memory of three gives
      // kBitsPerRun + 3 samples.
      ASSERT_EQ(run.equalized.size(), static_cast<std::size_t>(kBitsPerRun + memory)) << c.what;
      for (int k = 0; k < kBitsPerRun + memory; ++k) {
        double z = 0;
        // readBack[0] is the sample at position firstSample, so subtracting firstSample turns a
        // position into an index. With 15 taps and a delay of 7, say, sample 0 would draw on
        // positions 7 down to -7, so the read-back has to begin before the first bit.
        for (int j = 0; j < taps; ++j) z += design.taps[j] * run.readBack[k + design.delay - j - run.firstSample];
        EXPECT_NEAR(run.equalized[k], z, 1e-12) << c.what << ", run " << n << ", sample " << k;
      }
      std::vector<std::uint8_t> bits(kBitsPerRun);
      // Terminated matches the samples beyond the last data bit: the path must end in the state
      // the tail leads to. The bits are decoded here from the run's own equalised samples, so
      // rounding in z above cannot change a decision.
      TViterbi(TrellisLevels(design.target)).DetectReference(run.equalized, TTermination::Terminated, bits);
      EXPECT_EQ(run.detected, bits) << c.what << ", run " << n;
      EXPECT_EQ(run.detectedUser, UserBitsFromPrecoded(bits)) << c.what << ", run " << n;
    }
  }
}

// Jitter is 0 here, so the noisy read-back splits into a clean part and an additive part that can
// each be rebuilt alone.
TEST(RecordingRun, TheReadBackIsTheWrittenBitsOnTheQuietMediumPlusTheRunsNoisePattern) {
  const std::vector<TRunRecord> runs = SeriesRuns(3);
  const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0};
  for (int n = 1; n <= 3; ++n) {
    const TRecordingRun noisy = DetectRecordingRun(runs[n - 1].precodedBits, settings, 20.0, 7, n);
    std::vector<std::uint8_t> frame(noisy.written);
    // The written bits cover the data only; without the added zeros the clean read-back would lack
    // the tail that the run's own read-back includes.
    frame.resize(kBitsPerRun + 3, 0);  // EPR4's three tail bits
    std::vector<double> clean(noisy.readBack.size());
    ReadBack(SampledBitResponse(settings.channel), frame, noisy.firstSample, clean);
    std::vector<double> pattern(noisy.readBack.size());
    // Seed 7 and run number n repeat the arguments of DetectRecordingRun above. Another seed,
    // stream or run number would draw a different pattern. The values have unit variance and are
    // scaled by sigma in the comparison below.
    StandardNormals(7, kRecordingRunNoiseStream, n, pattern);
    for (std::size_t i = 0; i < clean.size(); ++i)
      EXPECT_NEAR(noisy.readBack[i], clean[i] + SigmaForPeakSnrDb(20.0) * pattern[i], 1e-12) << "run " << n;
    // Only the low bit of each precoded entry is written, so the comparison masks the rest.
    for (int k = 0; k < kBitsPerRun; ++k) EXPECT_EQ(noisy.written[k], runs[n - 1].precodedBits[k] & 1);
  }
}

TEST(RecordingRun, WithoutNoiseAndJitterAtLowDensityOnPr4NoRunHasAnError) {
  const std::vector<TRunRecord> runs = SeriesRuns(30);
  const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 1.0, 0, 64}, NamedTarget("pr4"), 15, 0};
  for (int n = 1; n <= 30; ++n) {
    // An SNR of std::nullopt runs the channel without noise, so any error would come from the
    // equaliser or the detector.
    const TRecordingRun run = DetectRecordingRun(runs[n - 1].precodedBits, settings, std::nullopt, 1, n);
    EXPECT_EQ(run.writtenErrors, 0) << "run " << n;
    EXPECT_EQ(run.userErrors, 0) << "run " << n;
    EXPECT_EQ(run.detected, run.written) << "run " << n;
  }
}

TEST(RecordingRun, AtALowSnrTheRunsNoiseMakesErrors) {
  const std::vector<TRunRecord> runs = SeriesRuns(30);
  const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0};
  int errors = 0;
  for (int n = 1; n <= 30; ++n)
    errors += DetectRecordingRun(runs[n - 1].precodedBits, settings, 8.0, 1, n).writtenErrors;
  // The sum is taken over 30 runs, as a single run may happen to have no errors.
  EXPECT_GT(errors, 0);
}

TEST(RecordingRun, TheContinuousReadBackPassesThroughTheSampledOneAtTheSamplingInstants) {
  const std::vector<TRunRecord> runs = SeriesRuns(2);
  const TRecordingChannel channels[] = {{TTransitionShape::Lorentz, 2.5, 0, 64},
                                        {TTransitionShape::Tanh, 2.0, 0, 64},
                                        {TTransitionShape::Lorentz, 1.5, 0.25, 64}};
  for (const TRecordingChannel& channel : channels)
    for (const TRunRecord& run : runs) {
      // Four zeros follow the data, and the masked bits fill the rest.
      std::vector<std::uint8_t> frame(kBitsPerRun + 4, 0);
      for (int k = 0; k < kBitsPerRun; ++k) frame[k] = static_cast<std::uint8_t>(run.precodedBits[k] & 1);
      std::vector<double> sampled(60);
      // The 60 samples cover positions -8 to 51, so the comparison includes the stretch before the
      // first bit. Index i stands for position i - 8, and the continuous read-back is taken at
      // that position plus the channel's phase: with a phase of 0.25, sampled[8] is compared at
      // 0.25.
      ReadBack(SampledBitResponse(channel), frame, -8, sampled);
      // The sampled read-back's bit response is truncated at 64 bits: within 1e-3 of the exact sum.
      for (int i = 0; i < 60; ++i)
        EXPECT_NEAR(ReadBackAt(channel, frame, i - 8 + channel.phase), sampled[i], 1e-3) << "sample " << i - 8;
    }
}

TEST(RecordingRun, TheSettingsLineNamesTheChannelTargetTapsAndJitter) {
  TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0};
  EXPECT_EQ(RecordingSettingsLine(settings), "channel lorentz:2.5 target epr4 taps 15 jitter 0");
  // A target of std::nullopt is written as "optimised" in place of a name.
  settings = {{TTransitionShape::Tanh, 1.5, 0, 64}, std::nullopt, 9, 0.05};
  EXPECT_EQ(RecordingSettingsLine(settings), "channel tanh:1.5 target optimised taps 9 jitter 0.05");
}

}  // namespace
