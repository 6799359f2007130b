/*
 * Tests the whole-buffer fills, the horizontal and vertical lines and the grid by comparing the
 * pixels left in a GuardedBuffer with explicitly built sets. The line and grid tests pair two
 * comparisons: PixelsWith(colour) shows that the expected pixels hold the colour, and
 * PixelsOtherThan(0) shows that nothing else changed, which relies on the buffer starting out
 * zeroed. GuardIntact then covers writes outside the image. The fills run on contiguous buffers
 * because they store straight through from the first row, and side guard columns would lie in
 * their way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GuardedBuffer.h"
#include "raster/Raster.h"

namespace {

using Layout = GuardedBuffer::Layout;

TEST(ClearBmp, ZeroesEveryByteOfTheProgramsBuffer) {
  GuardedBuffer buffer(600, 400, Layout::kContiguous);
  // A new buffer is already zero, so without this the test would pass even if nothing were
  // cleared.
  buffer.Fill(0x3C);
  ClearBmp(buffer.Table(), 600, 400);
  EXPECT_EQ(buffer.PixelsOtherThan(0).size(), 0u);
  EXPECT_TRUE(buffer.GuardIntact());
}

TEST(FillBmp, UsesOnlyTheLowByteOfTheColour) {
  GuardedBuffer buffer(600, 400, Layout::kContiguous);
  // 263 is 256 + 7, so the stored byte is 7.
  FillBmp(buffer.Table(), 600, 400, 263);
  EXPECT_EQ(buffer.PixelsWith(7).size(), 240000u);
  EXPECT_TRUE(buffer.GuardIntact());
}

// The fills store width * height / 4 whole words from entry 0: a size that is not
// a multiple of 4 leaves its last bytes as they were.
TEST(FillBmp, StoresWholeWordsOnlyAndLeavesTheRemainder) {
  struct Case {
    int32_t width, height;
  };
  // The areas leave remainders from 0 (8 x 2) to 3 (5 x 3), and two are below 4, where no word is
  // stored at all.
  for (const Case c : {Case{8, 2}, Case{5, 3}, Case{7, 1}, Case{3, 1}, Case{1, 1}, Case{6, 3}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    GuardedBuffer buffer(c.width, c.height, Layout::kContiguous);
    buffer.Fill(0x11);
    FillBmp(buffer.Table(), c.width, c.height, 0x2EE);
    const std::vector<uint8_t> pixels = buffer.Pixels();
    // Rounds the area down to a multiple of 4: 5 x 3 is 15 bytes, of which 12 are written and the
    // last 3 keep 0x11.
    const size_t written = size_t(c.width) * c.height / 4 * 4;
    // In a contiguous buffer the index into Pixels() is also the byte offset from entry 0.
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], i < written ? 0xEE : 0x11) << "byte " << i;
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

struct HLineCase {
  int32_t x1, y, x2;
  PixelSet expected;
};

TEST(HLine, IncludesBothEndsInEitherOrder) {
  const std::vector<HLineCase> cases = {
      {4, 2, 4, {{4, 2}}},       {3, 5, 7, Row(5, 3, 7)},   {7, 5, 3, Row(5, 3, 7)},
      {0, 0, 15, Row(0, 0, 15)}, {15, 9, 0, Row(9, 0, 15)},
  };
  for (const HLineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "HLine " << c.x1 << ", " << c.y << ", " << c.x2);
    GuardedBuffer buffer(16, 10);
    HLine(buffer.Table(), c.x1, c.y, c.x2, 9);
    EXPECT_EQ(buffer.PixelsWith(9), c.expected);
    EXPECT_EQ(buffer.PixelsOtherThan(0), c.expected);
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

struct VLineCase {
  int32_t x, y1, y2;
  PixelSet expected;
};

TEST(VLine, IncludesBothEndsInEitherOrder) {
  const std::vector<VLineCase> cases = {
      {3, 8, 5, Column(3, 5, 8)}, {3, 5, 8, Column(3, 5, 8)},   {6, 4, 4, {{6, 4}}},
      {0, 0, 9, Column(0, 0, 9)}, {15, 9, 0, Column(15, 0, 9)},
  };
  for (const VLineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "VLine " << c.x << ", " << c.y1 << ", " << c.y2);
    GuardedBuffer buffer(16, 10);
    VLine(buffer.Table(), c.x, c.y1, c.y2, 300);
    EXPECT_EQ(buffer.PixelsWith(300 & 0xFF), c.expected);
    EXPECT_EQ(buffer.PixelsOtherThan(0), c.expected);
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

PixelSet GridPixels(int32_t width, int32_t height, const std::vector<int32_t>& rows,
                    const std::vector<int32_t>& columns) {
  PixelSet set;
  // Lines span the full image, and crossings merge because the result is a set.
  for (int32_t y : rows) set = Union(set, Row(y, 0, width - 1));
  for (int32_t x : columns) set = Union(set, Column(x, 0, height - 1));
  return set;
}

// Vertical lines are listed as columns and horizontal ones as rows. Positions are spaced by
// (extent - 1) / (lines - 1), so the first and last lines lie on the edges: width 10 with 4 lines
// gives a step of 3 and columns 0, 3, 6, 9.
struct GridCase {
  int32_t width, height, nVertical, nHorizontal;
  std::vector<int32_t> rows, columns;
};

// Positions are accumulated in single precision and rounded half up: the 13-line
// grid of the plot has its eighth column at 349, not 350. Over 8 rows, 7 lines
// accumulate 7/6 three times to exactly 3.5 (row 4), where 3 * step is just
// below 3.5 (row 3); likewise column 9, not 8, over 18 columns.
TEST(DrawGrid, PlacesLinesAtTheAccumulatedPositions) {
  const std::vector<GridCase> cases = {
      {600, 400, 13, 3, {0, 200, 399}, {0, 50, 100, 150, 200, 250, 300, 349, 399, 449, 499, 549, 599}},
      {600, 400, 3, 3, {0, 200, 399}, {0, 300, 599}},
      {600, 400, 2, 2, {0, 399}, {0, 599}},
      {8, 2, 2, 2, {0, 1}, {0, 7}},
      {2, 2, 2, 2, {0, 1}, {0, 1}},
      {10, 7, 4, 3, {0, 3, 6}, {0, 3, 6, 9}},
      {18, 8, 7, 7, {0, 1, 2, 4, 5, 6, 7}, {0, 3, 6, 9, 11, 14, 17}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "DrawGrid over " << c.width << " x " << c.height << ", " << c.nVertical << " by "
                                    << c.nHorizontal);
    GuardedBuffer buffer(c.width, c.height);
    // DrawGrid takes the height before the width.
    DrawGrid(buffer.Table(), c.height, c.width, c.nVertical, c.nHorizontal, 2);
    EXPECT_EQ(buffer.PixelsOtherThan(0), GridPixels(c.width, c.height, c.rows, c.columns));
    EXPECT_EQ(buffer.PixelsWith(2), buffer.PixelsOtherThan(0));
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

TEST(DrawGrid, SecondGridOverwritesOnlyItsOwnLines) {
  GuardedBuffer buffer(600, 400, Layout::kContiguous);
  ClearBmp(buffer.Table(), 600, 400);
  DrawGrid(buffer.Table(), 400, 600, 13, 3, 2);
  DrawGrid(buffer.Table(), 400, 600, 3, 3, 10);
  // Both grids share rows 0, 200 and 399, so the second recolours those rows entirely, but only
  // columns 0, 300 and 599 of the thirteen.
  const PixelSet bright = GridPixels(600, 400, {0, 200, 399}, {0, 300, 599});
  EXPECT_EQ(buffer.PixelsWith(10), bright);
  EXPECT_EQ(buffer.At(349, 100), 2);
  EXPECT_EQ(buffer.At(350, 100), 0);
  EXPECT_TRUE(buffer.GuardIntact());
}

#ifndef NDEBUG
// The first two calls ask for a single vertical or horizontal line, the third for a height of 1.
TEST(DrawGridDeathTest, AssertsCountsAndExtentsOfAtLeastTwo) {
  GuardedBuffer buffer(8, 4);
  EXPECT_DEATH(DrawGrid(buffer.Table(), 4, 8, 1, 2, 1), "");
  EXPECT_DEATH(DrawGrid(buffer.Table(), 4, 8, 2, 1, 1), "");
  EXPECT_DEATH(DrawGrid(buffer.Table(), 1, 8, 2, 2, 1), "");
}
#endif

}  // namespace
