// The equaliser's stem plot labels its grid rows with multiples of one unit:
// 1, 2 or 5 times a power of ten, the least that holds the largest tap within three.

#include <gtest/gtest.h>

#include <vector>

#include "app/window/TapsPicture.h"

namespace {

struct UnitCase {
  std::vector<double> taps;
  double unit;
};

TEST(TapsUnit, IsTheLeastRoundUnitHoldingTheLargestTapWithinThree) {
  const UnitCase cases[] = {
      {{0.2, 1.0, -0.4}, 0.5},  // 1 > 0.6, within 1.5
      {{3.0}, 1},               // exactly three units
      {{0.1, -3.1}, 2},         // a little over three units of 1
      {{-6.0, 2.0}, 2},         // the sign does not count
      {{0.02, 0.001}, 0.01},    // small taps get a small unit
      {{0.6}, 0.2},             // 0.6 is exactly three units of 0.2
      {{7.0}, 5},               // 7 > 6, within 15
      {{0.0, 0.0}, 1},          // no tap off zero: whole values
  };
  for (const UnitCase& c : cases) EXPECT_DOUBLE_EQ(TapsUnit(c.taps), c.unit) << c.taps.front();
}

}  // namespace
