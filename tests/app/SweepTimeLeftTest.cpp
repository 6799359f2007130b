// The time a ber sweep has left, as its progress lines say it: the bits the
// points still to run are expected to take, at the pace of the points
// finished, and --find's searches at the mean time of those finished.

#include <gtest/gtest.h>

#include "app/commands/sweeps/BerProgressLine.h"
#include "app/commands/sweeps/SweepTimeLeft.h"

namespace {

std::vector<TSweepPoint> IdealPoints(int count) {
  std::vector<TSweepPoint> points;
  for (int i = 0; i < count; ++i) points.push_back({std::nullopt, nullptr, 10'000 + 1000L * i});
  return points;
}

// Two curves (Ds 2 and 2.5 with epr4), each at 10 and 11 dB, in the table's order.
std::vector<TSweepPoint> TwoCurves() {
  std::vector<TSweepPoint> points;
  for (const long density : {2000L, 2500L})
    for (const long snr : {10'000L, 11'000L})
      points.push_back({TRecordingPlace{TTransitionShape::Lorentz, density, "epr4", 15, 0}, nullptr, snr});
  return points;
}

TEST(SweepTimeLeft, IsUnknownUntilAStepFinished) {
  const BerRequest request;
  for (const bool searches : {false, true}) {
    SweepTimeLeft left(request, IdealPoints(3), searches);
    EXPECT_FALSE(left.SecondsLeft({0, 5, 1}).has_value());
    left.StepFinished(0, 1000, 2);
    EXPECT_TRUE(left.SecondsLeft({1, 0, 0}).has_value());
  }
}

// With --bits every point runs its budget: the points after the running one
// take the finished points' time a bit, and the running one its own estimate.
TEST(SweepTimeLeft, AFixedBudgetScalesTheFinishedPointsPace) {
  BerRequest request;
  request.bits = 40'960;
  SweepTimeLeft left(request, IdealPoints(4), false);
  left.StepFinished(0, 40'960, 2);
  EXPECT_DOUBLE_EQ(*left.SecondsLeft({1, 0.7, 0.5}), 0.5 + 2 * 2.0);
  left.StepFinished(1, 40'960, 4);  // a slower point: the pace is the mean of both
  EXPECT_DOUBLE_EQ(*left.SecondsLeft({2, 0, 1}), 1 + 3.0);
  EXPECT_DOUBLE_EQ(*left.SecondsLeft({3, 0, 0.25}), 0.25) << "the last point has only its own rest";
}

// With --min-events the bits a point needs grow along its curve: the ratio
// of the last two points, applied for each step further, at most --max-bits.
TEST(SweepTimeLeft, EventBudgetsGrowAlongTheCurveUpToMaxBits) {
  BerRequest request;
  request.maxBits = 500'000;
  SweepTimeLeft left(request, IdealPoints(5), false);
  left.StepFinished(0, 1000, 1);
  EXPECT_DOUBLE_EQ(left.ExpectedBits(2), 1000) << "one point: its own bits";
  left.StepFinished(1, 10'000, 10);
  EXPECT_DOUBLE_EQ(left.ExpectedBits(2), 100'000);
  EXPECT_DOUBLE_EQ(left.ExpectedBits(3), 500'000) << "10^6 is past --max-bits";
  EXPECT_DOUBLE_EQ(*left.SecondsLeft({2, 0, 3}), 3 + (500'000 + 500'000) * (11.0 / 11'000));
}

// A curve not yet begun takes the bits its SNRs took on the curve before it;
// its first points do not yet make a ratio with the other curve's.
TEST(SweepTimeLeft, ANewCurveTakesTheBitsOfTheSameSnrBeforeIt) {
  const BerRequest request;
  SweepTimeLeft left(request, TwoCurves(), false);
  left.StepFinished(0, 100, 1);
  left.StepFinished(1, 1000, 1);
  EXPECT_DOUBLE_EQ(left.ExpectedBits(2), 100);
  EXPECT_DOUBLE_EQ(left.ExpectedBits(3), 1000);
  left.StepFinished(2, 300, 1);
  EXPECT_DOUBLE_EQ(left.ExpectedBits(3), 1000) << "not 300 x (300 / 1000) across the curves";
}

// A search's time is the mean of the searches finished, less what the running one has had.
TEST(SweepTimeLeft, SearchesTakeTheMeanOfThoseFinished) {
  const BerRequest request;
  SweepTimeLeft left(request, IdealPoints(4), true);
  left.StepFinished(0, 0, 10);
  left.StepFinished(1, 0, 20);
  EXPECT_DOUBLE_EQ(*left.SecondsLeft({2, 4, 99}), 15 + (15 - 4));
  EXPECT_DOUBLE_EQ(*left.SecondsLeft({3, 40, 0}), 0) << "a search past the mean has no time left counted";
}

TEST(SweepTimeLeft, DurationsReadInTheirUnits) {
  struct TCase {
    double seconds;
    const char* text;
  };
  for (const TCase& c : {TCase{0, "0.0 s"}, TCase{0.04, "0.0 s"}, TCase{4.06, "4.1 s"}, TCase{59.9, "59.9 s"},
                         TCase{59.96, "1 min 00 s"}, TCase{200.4, "3 min 20 s"}, TCase{3599.4, "59 min 59 s"},
                         TCase{7500, "2 h 05 min"}, TCase{-1, "0.0 s"}})
    EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
}

}  // namespace
