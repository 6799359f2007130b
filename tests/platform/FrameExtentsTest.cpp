// Where a centred window goes so that its frame lies on the work area.

#include <gtest/gtest.h>

#include "platform/FrameExtents.h"
#include "platform/PairPlacement.h"

namespace {

// Only x and y of kept are compared; the size is checked against client, since placing a window
// must not resize it.
struct FrameCase {
  const char* what;
  TPlace client;
  TPlace kept;
};

TEST(FrameOnArea, MovesTheClientOnlyAsFarAsTheFrameNeeds) {
  const TFrameExtents frame{.left = 1, .right = 1, .top = 29, .bottom = 4};
  const TPlace area{0, 0, 1920, 1000};
  // With these borders the client's y may run from 29 to 1000 - 4 - height. A height of 966 at y
  // 40 would end at 1006, so y becomes 30. A height of 990 would need y 6, and the top limit then
  // lifts it to 29, so the top and left limits win when both cannot hold.
  const FrameCase cases[] = {
      {"fits: stays", {272, 200, 1376, 700}, {272, 200, 1376, 700}},
      {"title bar above the top", {272, 17, 1376, 966}, {272, 29, 1376, 966}},
      {"bottom border below the bottom", {272, 40, 1376, 966}, {272, 30, 1376, 966}},
      {"taller than the area: the title bar wins", {272, 17, 1376, 990}, {272, 29, 1376, 990}},
      {"off the left and the right edge", {-10, 100, 1919, 500}, {1, 100, 1919, 500}},
      {"off the right edge", {600, 100, 1376, 500}, {543, 100, 1376, 500}},
  };
  for (const FrameCase& c : cases) {
    const TPlace kept = FrameOnArea(c.client, frame, area);
    EXPECT_EQ(kept.x, c.kept.x) << c.what;
    EXPECT_EQ(kept.y, c.kept.y) << c.what;
    EXPECT_EQ(kept.width, c.client.width) << c.what;
    EXPECT_EQ(kept.height, c.client.height) << c.what;
  }
}

TEST(FrameOnArea, KeepsToAWorkAreaAwayFromTheOrigin) {
  const TPlace kept =
      FrameOnArea({0, 0, 400, 300}, {.left = 2, .right = 2, .top = 20, .bottom = 2}, {100, 50, 800, 600});
  // The limits count from the area's own corner: 100 + 2 across and 50 + 20 down.
  EXPECT_EQ(kept.x, 102);
  EXPECT_EQ(kept.y, 70);
}

}  // namespace

namespace {

// The first window may move sideways only, so its expected y is the one in first.
struct PairCase {
  const char* what;
  TPlace area;
  TPlace first;  // as placed
  int secondX, secondY, firstX;
};

// A main window of 688 x 483 and a second one of 800 x 600, frames of 1, 1, 29, 4, 8 pixels between frames.
TEST(PlacePair, BesideWithoutCoveringWhereBothFitAndOverlappingAsLittleAsCanBeWhereNot) {
  const TFrameExtents frame{.left = 1, .right = 1, .top = 29, .bottom = 4};
  // With borders the windows are 690 and 802 wide, so a pair with its gap needs 690 + 8 + 802 =
  // 1500. At 1920 the first goes from 616 to 421; moving right to 811 would be just as far, so a
  // tie goes left. At 1500 the pair fits exactly, and going from 700 to 811 is shorter than going
  // to 1. At 1280 the pair cannot fit, so the windows take opposite edges and overlap.
  const PairCase cases[] = {
      {"room on the right: the first stays", {0, 0, 2400, 1200}, {856, 358, 688, 483}, 856 + 689 + 8 + 1, 358, 856},
      {"room on the left only", {0, 0, 2400, 1200}, {1700, 358, 688, 483}, 1700 - 1 - 8 - 801, 358, 1700},
      // 1920 wide, the first centred: it moves left just far enough, the pair against the right edge.
      {"room for both once the first moves",
       {0, 0, 1920, 1200},
       {616, 358, 688, 483},
       1920 - 801,
       358,
       1920 - 802 - 8 - 690 + 1},
      {"the first nearer the right edge moves right", {0, 0, 1500, 1200}, {700, 358, 688, 483}, 1, 358, 802 + 8 + 1},
      // 1280 wide: too narrow for both; each at one edge.
      {"too narrow for both", {0, 0, 1280, 800}, {296, 158, 688, 483}, 1280 - 801, 158, 1},
      {"too low for the second at the first's height",
       {0, 0, 1280, 800},
       {296, 250, 688, 483},
       1280 - 801,
       800 - 4 - 600,
       1},
  };
  for (const PairCase& c : cases) {
    const TPairPlaces places = PlacePair(c.first, frame, {0, 0, 800, 600}, frame, c.area, 8);
    EXPECT_EQ(places.first.x, c.firstX) << c.what;
    EXPECT_EQ(places.first.y, c.first.y) << c.what;
    EXPECT_EQ(places.second.x, c.secondX) << c.what;
    // The second window starts at the first's height and rises only if its frame would pass the
    // bottom: 250 + 600 + 4 exceeds 800, which gives 196.
    EXPECT_EQ(places.second.y, c.secondY) << c.what;
    EXPECT_EQ(places.second.width, 800) << c.what;
    EXPECT_EQ(places.second.height, 600) << c.what;
  }
}

TEST(PlacePair, ASecondWindowWiderThanTheAreaKeepsItsTitleBarOnIt) {
  const TFrameExtents frame{.left = 2, .right = 2, .top = 20, .bottom = 2};
  const TPairPlaces places = PlacePair({500, 10, 688, 483}, frame, {0, 0, 1600, 1200}, frame, {0, 0, 1400, 1000}, 8);
  // The second window is too large both ways, so its left and top borders are kept on the area and
  // the rest runs over the right and bottom edges.
  EXPECT_EQ(places.second.x, 2);
  EXPECT_EQ(places.second.y, 20);
  EXPECT_EQ(places.first.x, 2);
}

}  // namespace
