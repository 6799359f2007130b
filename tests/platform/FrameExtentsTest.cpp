// Where a centred window goes so that its frame lies on the work area.

#include <gtest/gtest.h>

#include "platform/FrameExtents.h"

namespace {

struct FrameCase {
  const char* what;
  TPlace client;
  TPlace kept;
};

TEST(FrameOnArea, MovesTheClientOnlyAsFarAsTheFrameNeeds) {
  const TFrameExtents frame{.left = 1, .right = 1, .top = 29, .bottom = 4};
  const TPlace area{0, 0, 1920, 1000};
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
  EXPECT_EQ(kept.x, 102);
  EXPECT_EQ(kept.y, 70);
}

}  // namespace
