#include <gtest/gtest.h>

#include <ostream>

#include "platform/DisplayScale.h"

namespace {

struct WantedCase {
  const char* environment;  // null: unset
  const char* xftDpi;       // null: no resource
  int scale;
  bool badEnvironment;
};

void PrintTo(const WantedCase& c, std::ostream* out) {
  *out << "E2PR4_SCALE=" << (c.environment ? c.environment : "(unset)")
       << " Xft.dpi=" << (c.xftDpi ? c.xftDpi : "(none)");
}

class WantedScaleTest : public ::testing::TestWithParam<WantedCase> {};

TEST_P(WantedScaleTest, FollowsTheSettingThenTheResolution) {
  const WantedCase& c = GetParam();
  const TWantedScale wanted = WantedScale(c.environment, c.xftDpi);
  EXPECT_EQ(wanted.scale, c.scale);
  EXPECT_EQ(wanted.badEnvironment, c.badEnvironment);
}

INSTANTIATE_TEST_SUITE_P(Rules, WantedScaleTest,
                         ::testing::Values(
                             // Nothing set: 1.
                             WantedCase{nullptr, nullptr, 1, false},
                             // The setting, each of its four values, wins over the resource.
                             WantedCase{"1", "192", 1, false}, WantedCase{"2", nullptr, 2, false},
                             WantedCase{"3", "96", 3, false}, WantedCase{"4", nullptr, 4, false},
                             // Anything else is warned about and ignored: the resource decides.
                             WantedCase{"0", "192", 2, true}, WantedCase{"5", nullptr, 1, true},
                             WantedCase{"", "192", 2, true}, WantedCase{"2x", nullptr, 1, true},
                             WantedCase{" 2", nullptr, 1, true}, WantedCase{"-1", "288", 3, true},
                             WantedCase{"22", nullptr, 1, true},
                             // The resource: dpi / 96 rounded, half away from zero, within 1 to 4.
                             WantedCase{nullptr, "96", 1, false}, WantedCase{nullptr, "143.9", 1, false},
                             WantedCase{nullptr, "144", 2, false}, WantedCase{nullptr, "192", 2, false},
                             WantedCase{nullptr, "240", 3, false}, WantedCase{nullptr, "384", 4, false},
                             WantedCase{nullptr, "960", 4, false}, WantedCase{nullptr, "40", 1, false},
                             // A resource that is no positive number counts as none.
                             WantedCase{nullptr, "0", 1, false}, WantedCase{nullptr, "-192", 1, false},
                             WantedCase{nullptr, "high", 1, false}, WantedCase{nullptr, "192dpi", 1, false},
                             WantedCase{nullptr, "nan", 1, false}, WantedCase{nullptr, "inf", 1, false}));

struct FitCase {
  int wanted, areaWidth, areaHeight, scale;
};

class FittingScaleTest : public ::testing::TestWithParam<FitCase> {};

// The form is 688 x 483 at scale 1.
TEST_P(FittingScaleTest, TakesTheLargestScaleThatFitsTheArea) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FittingScale(c.wanted, 688, 483, c.areaWidth, c.areaHeight), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Rules, FittingScaleTest,
                         ::testing::Values(FitCase{2, 1376, 966, 2},  // exactly fits
                                           FitCase{2, 1375, 966, 1},  // one pixel too narrow
                                           FitCase{2, 1376, 965, 1},  // one pixel too low
                                           FitCase{4, 1600, 1200, 2}, FitCase{4, 2752, 1932, 4},
                                           FitCase{3, 3000, 1448, 2}, FitCase{1, 3000, 3000, 1},
                                           FitCase{2, 600, 400, 1}));  // not even scale 1 fits: still 1

struct ShorterCase {
  const char* what;
  int wanted, roomWidth, roomHeight;
  TScaleFit fit;
};

// An 800 x 600 area that may lose up to 105 rows (no less than 495 tall).
TEST(FitWithShorterHeight, KeepsTheWantedScaleByCuttingTheHeightAndOnlyThenTakesASmallerOne) {
  const ShorterCase cases[] = {
      {"fits whole", 2, 1920, 1200, {2, 600}},
      {"a little too low: shorter", 2, 1918, 1164, {2, 582}},
      {"as short as it may be", 3, 2558, 1485, {3, 495}},
      {"too low even when shortest: smaller scale", 3, 2558, 1484, {2, 600}},
      {"too narrow: smaller scale", 2, 1598, 1164, {1, 600}},
      {"not even scale 1 fits: shortest at 1", 1, 700, 300, {1, 495}},
  };
  for (const ShorterCase& c : cases) {
    const TScaleFit fit = FitWithShorterHeight(c.wanted, 800, 600, 495, c.roomWidth, c.roomHeight);
    EXPECT_EQ(fit.scale, c.fit.scale) << c.what;
    EXPECT_EQ(fit.height, c.fit.height) << c.what;
  }
}

}  // namespace
