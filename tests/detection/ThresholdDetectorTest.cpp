#include <gtest/gtest.h>

#include "tests/detection/FrameMaker.h"

// Each sample goes to the nearest level, clipped to -3 ... +3; the bit is 1 on odd levels.
TEST(ThresholdDetector, SamplesGoToTheNearestLevelsParity) {
  struct TCase {
    double sample;
    std::uint8_t bit;
  };
  const TCase cases[] = {{-3.0, 1}, {-2.0, 0}, {-1.0, 1}, {0.0, 0},   {1.0, 1},  {2.0, 0},
                         {3.0, 1},  {0.49, 0}, {0.51, 1}, {-0.51, 1}, {1.6, 0},  {-2.4, 0},
                         {-2.6, 1}, {5.7, 1},  {-9.0, 1}, {3.6, 1},   {2.49, 0}, {-1.49, 1}};
  for (const TCase& c : cases) {
    const std::vector<double> one = {c.sample};
    EXPECT_EQ(DetectThreshold(one), std::vector<std::uint8_t>{c.bit}) << c.sample;
  }
}

// The precoder makes each noiseless sample's parity its own user bit.
TEST(ThresholdDetector, NoiselessFramesGiveTheUserBits) {
  const TTestFrame frame = MakeTestFrame(4096, TTermination::Unterminated, 0.0, 7);
  EXPECT_EQ(DetectThreshold(frame.samples), frame.userBits);
}

TEST(UserBits, UndoThePrecoder) {
  const TTestFrame frame = MakeTestFrame(1000, TTermination::Unterminated, 0.0, 9);
  EXPECT_EQ(UserBitsFromPrecoded(frame.precoded), frame.userBits);
  const std::vector<std::uint8_t> precoded = {1, 1, 0, 0, 1, 0, 0, 1, 1};
  EXPECT_EQ(UserBitsFromPrecoded(precoded), (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 1, 0, 1, 0}));
}
