// What the eye diagram and the read-back view are drawn with: a fitted unit
// that holds the peak within 2.5 rows, and per-pixel counts of the traces in
// which joined segments count their joint once and the density's ramp climbs
// with the count.

#include <gtest/gtest.h>

#include "app/window/EyeCounts.h"
#include "app/window/SamplePanel.h"

namespace {

TEST(FittedUnit, IsTheLeastRoundUnitHoldingThePeakWithinTwoAndAHalfRows) {
  struct Case {
    double peak, unit;
  };
  const Case cases[] = {
      {1, 0.4},      // PR4's levels: 1 / 2.5
      {2, 1},        // EPR4's: 0.8 rounds up to 1
      {3, 1.25},     // E2PR4's: 1.2 rounds up to 1.25
      {0.8, 0.4},    // a read-back's peak: 0.32 rounds up to 0.4
      {2.5, 1},      // exactly two and a half rows
      {12, 5},       // 4.8 rounds up to 5
      {0.05, 0.02},  // a small peak gets a small unit
      {0, 1},        // nothing off zero: whole values
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(sample_panel::FittedUnit(c.peak), c.unit) << c.peak;
}

TEST(EyeCounts, JoinedSegmentsCountTheirJointOnceAndNothingOutsideTheArea) {
  TEyeCounts counts(10, 20, 8, 8);
  counts.AddSegment(10, 20, 14, 24);  // a diagonal, its end left to the next segment
  counts.AddSegment(14, 24, 17, 24);
  counts.AddPoint(17, 24);
  counts.AddSegment(10, 24, 17, 24);  // a second trace along the row
  counts.AddPoint(17, 24);
  counts.AddSegment(0, 0, 5, 5);  // wholly outside
  for (int x = 10; x <= 13; ++x) EXPECT_EQ(counts.At(x, 20 + (x - 10)), 1) << x;
  EXPECT_EQ(counts.At(14, 24), 2) << "the joint, once for each trace";
  for (int x = 15; x <= 17; ++x) EXPECT_EQ(counts.At(x, 24), 2) << x;
  EXPECT_EQ(counts.At(10, 24), 1);
  EXPECT_EQ(counts.At(11, 23), 0);
  EXPECT_EQ(counts.At(3, 3), 0);
  EXPECT_EQ(counts.Most(), 2);
}

TEST(DensityStep, ClimbsFromTheFirstStepForOneTraceToTheLastForTheMost) {
  EXPECT_EQ(DensityStep(1, 100, 8), 0);
  EXPECT_EQ(DensityStep(100, 100, 8), 7);
  EXPECT_EQ(DensityStep(10, 100, 8), 4) << "half way on a log scale";
  EXPECT_EQ(DensityStep(1, 1, 8), 0);
  for (int count = 1; count < 100; ++count) EXPECT_LE(DensityStep(count, 100, 8), DensityStep(count + 1, 100, 8));
}

}  // namespace
