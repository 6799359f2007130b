// A run read back through its own noise: what the detection window shows and
// detect.csv lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "channel/noise/Noise.h"
#include "channel/runs/RunDetection.h"
#include "channel/runs/RunTrellis.h"
#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/Run.h"

namespace {

// The first runs of the program's series.
std::vector<TRunRecord> FirstRuns(int count) {
  std::vector<TRunRecord> runs(count);
  TRunSeries series;
  TPlotBuffer plot;
  for (TRunRecord& run : runs) series.Next(run, plot.ScanTable());
  return runs;
}

const std::vector<TRunRecord>& Runs() {
  static const std::vector<TRunRecord> runs = FirstRuns(50);
  return runs;
}

TRunDetection Detect(int index, std::optional<double> snrDb, std::uint64_t seed = kDefaultRunSeed) {
  const TRunRecord& run = Runs()[index];
  return DetectRun(run.rawBits, run.precodedBits, snrDb, seed, index + 1);
}

TEST(RunDetection, WithoutNoiseBothDetectorsReadTheSentBitsAndTheTrellisFollowsTheSentPath) {
  for (int i = 0; i < 50; ++i) {
    const TRunDetection d = Detect(i, std::nullopt);
    EXPECT_EQ(d.viterbi, d.sent) << "run " << i + 1;
    EXPECT_EQ(d.threshold, d.sent) << "run " << i + 1;
    EXPECT_TRUE(d.events.empty());
    EXPECT_EQ(BuildRunTrellis(d.noisy).best, PathOfBits(d.sentPrecoded)) << "run " << i + 1;
  }
}

TEST(RunDetection, TheNoiseOfOneSnrIsThatOfAnotherScaledByTheRatioOfSigmas) {
  for (int i = 0; i < 50; ++i) {
    const TRunDetection at12 = Detect(i, 12.0), at10 = Detect(i, 10.0);
    const double ratio = SigmaForSnrDb(10.0) / SigmaForSnrDb(12.0);
    for (int k = 0; k < kRunSamples; ++k)
      EXPECT_NEAR(at10.noisy[k] - at10.clean[k], (at12.noisy[k] - at12.clean[k]) * ratio, 1e-12);
  }
}

TEST(RunDetection, TheSeedChoosesThePatternAndTheRunNumberItsPlace) {
  EXPECT_NE(RunNoisePattern(1, 1), RunNoisePattern(2, 1));
  EXPECT_NE(RunNoisePattern(1, 1), RunNoisePattern(1, 2));
  EXPECT_EQ(RunNoisePattern(7, 3), RunNoisePattern(7, 3));
}

// The trellis's maximum-likelihood path is the detection library's, at every SNR.
TEST(RunDetection, TheTrellisBestPathDecodesToTheViterbiBits) {
  for (double snr : {0.0, 6.0, 9.5, 12.0, 20.0}) {
    for (int i = 0; i < 50; ++i) {
      const TRunDetection d = Detect(i, snr);
      const TRunTrellis trellis = BuildRunTrellis(d.noisy);
      EXPECT_EQ(BitsOfPath(trellis.best), d.viterbiPrecoded) << snr << " dB, run " << i + 1;
      EXPECT_EQ(trellis.survivors[0][kRunSamples], 0);
      // The detector's path and the trellis's own add-compare-select agree: up to the
      // end of the data it is the survivor of the state it is in there.
      const TTrellisPath& survivor = trellis.survivors[trellis.best[kBitsPerRun]];
      EXPECT_TRUE(std::equal(survivor.begin(), survivor.begin() + kBitsPerRun + 1, trellis.best.begin()))
          << snr << " dB, run " << i + 1;
    }
  }
}

// No two paths of the channel come closer than the minimum distance 6.
TEST(RunDetection, EveryErrorEventIsAtLeastTheMinimumDistanceAway) {
  int events = 0;
  for (double snr : {6.0, 9.0}) {
    for (int i = 0; i < 50; ++i) {
      const TRunDetection d = Detect(i, snr);
      for (const TErrorEvent& event : d.events) {
        EXPECT_GE(EventSquaredDistance(d, event), 6.0) << snr << " dB, run " << i + 1;
        ++events;
      }
    }
  }
  EXPECT_GT(events, 0);
}

// A wrong precoded bit changes its own sample and the four after it (the
// target's memory), never a sample past the tail.
TEST(RunDetection, AnEventReachesFourSamplesPastItsBitsWithinTheRun) {
  struct TCase {
    TErrorEvent event;
    std::int64_t end;
  };
  const TCase cases[] = {{{0, 1}, 5}, {{3, 2}, 9}, {{38, 1}, 43}, {{39, 1}, 44}, {{40, 3}, 44}, {{43, 1}, 44}};
  for (const TCase& c : cases)
    EXPECT_EQ(EventSamplesEnd(c.event), c.end) << "event at " << c.event.start << ", length " << c.event.length;
}

}  // namespace
