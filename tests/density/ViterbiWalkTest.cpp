// The Viterbi detector walked a step at a time, as the detection window steps
// it: its traceback is the detector's path on every target, each state keeps
// the branch of the smaller sum, and the tail allows only bits of 0.

#include <gtest/gtest.h>

#include <vector>

#include "channel/runs/RecordingRun.h"
#include "channel/runs/TargetTrellis.h"
#include "channel/runs/ViterbiWalk.h"
#include "testkit/SeriesRuns.h"

namespace {

TEST(ViterbiWalk, ItsTracebackIsTheDetectorsPathAndEachStateKeepsTheSmallerSum) {
  const std::vector<TRunRecord> runs = SeriesRuns(6);
  for (const char* target : {"pr4", "epr4", "e2pr4", "pr1221"}) {
    const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget(target), 15, 0};
    for (int n = 1; n <= 6; ++n) {
      const TRecordingRun run = DetectRecordingRun(runs[n - 1].precodedBits, settings, 9, 1, n);
      const TViterbiWalk walk = WalkViterbi(run.design.target, run.equalized);
      EXPECT_EQ(walk.Traceback(), PathOfWrittenBits(run.detected, run.design.target.Memory()))
          << target << " run " << n;
      ASSERT_EQ(walk.steps.size(), run.equalized.size());
      for (std::size_t k = 0; k < walk.steps.size(); ++k) {
        const TViterbiStep& step = walk.steps[k];
        const std::vector<double>& before = k == 0 ? walk.start : walk.steps[k - 1].metrics;
        for (int s = 0; s < run.design.target.States(); ++s) {
          if (step.kept[s] < 0) continue;
          const double sums[2] = {before[step.from[s][0]] + step.branches[s][0],
                                  before[step.from[s][1]] + step.branches[s][1]};
          EXPECT_EQ(step.metrics[s], sums[step.kept[s]]) << target << " step " << k << " state " << s;
          EXPECT_LE(sums[step.kept[s]], sums[1 - step.kept[s]]) << target << " step " << k << " state " << s;
          EXPECT_TRUE(k < kBitsPerRun || (s & 1) == 0) << target << ": the tail writes 0s only";
        }
      }
      const int end = static_cast<int>(walk.steps.size());
      EXPECT_EQ(walk.MergeTime(end), end) << target << ": after the tail one state is left";
    }
  }
}

// Two states' survivors that part at time 1 and never meet merge only at time 0; one state merges at its time.
TEST(ViterbiWalk, SurvivorsMergeWhereTheyLastShareAState) {
  const TPartialResponseTarget pr4 = NamedTarget("pr4");
  const std::vector<double> samples{0, 0, 0, 0, 0, 0};
  const TViterbiWalk walk = WalkViterbi(pr4, samples);
  EXPECT_EQ(walk.MergeTime(0), 0);
  EXPECT_EQ(walk.steps[0].kept[1], 0) << "state 1 after one step is reached from state 0";
  EXPECT_EQ(walk.steps[0].metrics[2], kUnreached) << "state 2 needs two steps";
  EXPECT_LT(walk.MergeTime(3), 3) << "four states reached after three steps share no state at time 3";
  EXPECT_EQ(walk.Traceback(), TTargetPath(7, 0)) << "silence: the all-0 path";
}

}  // namespace
