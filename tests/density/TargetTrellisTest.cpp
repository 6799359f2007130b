// The trellis the detection window draws for a target: its best path is the
// target detector's, every survivor is a path of the trellis, and on E2PR4 the
// survivors are those of the ideal channel's own trellis, built apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "channel/detectors/TargetViterbi.h"
#include "channel/runs/RecordingRun.h"
#include "channel/runs/RunTrellis.h"
#include "channel/runs/TargetTrellis.h"
#include "testkit/SeriesRuns.h"

namespace {

bool Connected(const TTargetPath& path, int memory) {
  for (std::size_t t = 0; t + 1 < path.size(); ++t)
    if ((path[t + 1] >> 1) != (path[t] & ((1 << (memory - 1)) - 1))) return false;
  return true;
}

TEST(TargetTrellis, BestPathIsTheDetectorsAndSurvivorsArePathsOfTheTrellis) {
  const std::vector<TRunRecord> runs = SeriesRuns(8);
  for (const char* target : {"pr4", "epr4", "e2pr4"}) {
    const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget(target), 15, 0.03};
    for (int n = 1; n <= 8; ++n) {
      const TRecordingRun run = DetectRecordingRun(runs[n - 1].precodedBits, settings, 14, 1, n);
      const int memory = run.design.target.Memory();
      const TTargetTrellis trellis = BuildTargetTrellis(run.design.target, run.equalized);
      EXPECT_EQ(trellis.best, PathOfWrittenBits(run.detected, memory)) << target << " run " << n;
      // The detector's path and the trellis's own decisions agree: up to the end of
      // the data it is the survivor of the state it is in there.
      const TTargetPath& through = trellis.survivors[trellis.best[kBitsPerRun]];
      EXPECT_TRUE(std::equal(through.begin(), through.begin() + kBitsPerRun + 1, trellis.best.begin()))
          << target << " run " << n;
      ASSERT_EQ(trellis.survivors.size(), static_cast<std::size_t>(1 << memory));
      for (int s = 0; s < (1 << memory); ++s) {
        const TTargetPath& survivor = trellis.survivors[s];
        EXPECT_EQ(survivor.front(), 0) << target;
        EXPECT_EQ(survivor[kBitsPerRun], s) << target;
        EXPECT_EQ(survivor.back(), 0) << target << ": the tail brings every survivor home";
        EXPECT_TRUE(Connected(survivor, memory)) << target << " state " << s;
      }
    }
  }
}

TEST(TargetTrellis, OnE2pr4ItsSurvivorsAreTheIdealChannelsTrellis) {
  const std::vector<TRunRecord> runs = SeriesRuns(12);
  for (int n = 1; n <= 12; ++n) {
    const TRunDetection detection = DetectRun(runs[n - 1].rawBits, runs[n - 1].precodedBits, 5.0, 1, n);
    const TRunTrellis ideal = BuildRunTrellis(detection.noisy);
    const TTargetTrellis target = BuildTargetTrellis(NamedTarget("e2pr4"), detection.noisy);
    for (int s = 0; s < kTrellisStates; ++s)
      EXPECT_EQ(target.survivors[s], TTargetPath(ideal.survivors[s].begin(), ideal.survivors[s].end()))
          << "run " << n << " state " << s;
    EXPECT_EQ(target.best, TTargetPath(ideal.best.begin(), ideal.best.end())) << "run " << n;
  }
}

TEST(TargetTrellis, RefusesTooFewSamples) {
  const std::vector<double> samples(2, 0.0);
  EXPECT_THROW(BuildTargetTrellis(NamedTarget("e2pr4"), samples), std::invalid_argument);
}

}  // namespace
