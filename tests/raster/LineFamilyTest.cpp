/*
 * Tests the line-drawing functions, first on listed pixels and values, then on thousands of random
 * end points. Line is the anchor: its pixels are checked against the tables and ClosedFormLine,
 * and the other members are then compared with what Line covers. Line draws its start point and
 * leaves out its end point, so a line from a point to itself draws nothing, and the others follow
 * the same rule. Pixel sets carry no order, so the tests fix which pixels change, not the sequence
 * of writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "GuardedBuffer.h"
#include "LineReference.h"
#include "raster/Raster.h"

namespace {

struct LineCase {
  int32_t x1, y1, x2, y2;
  std::vector<Pixel> expected;
};

PixelSet AsSet(const std::vector<Pixel>& pixels) { return {pixels.begin(), pixels.end()}; }

// Start point in, end point out, the accumulator starting at one half.
TEST(Line, CoversTheListedPixels) {
  // A line has one pixel per step along its longer axis. For (0, 0) to (5, 2) the row in column k
  // is floor(1/2 + 2k/5), that is 0, 0, 1, 1, 2. Reversed lines are listed too, because leaving
  // out the other end changes the set.
  const std::vector<LineCase> cases = {
      {10, 10, 10, 10, {}},
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {2, 5, 0, 0, {{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}}},
      {10,
       20,
       20,
       10,
       {{10, 20}, {11, 19}, {12, 18}, {13, 17}, {14, 16}, {15, 15}, {16, 14}, {17, 13}, {18, 12}, {19, 11}}},
      {3, 3, 0, 6, {{3, 3}, {2, 4}, {1, 5}}},
      {4, 7, 8, 7, {{4, 7}, {5, 7}, {6, 7}, {7, 7}}},
      {8, 7, 4, 7, {{8, 7}, {7, 7}, {6, 7}, {5, 7}}},
      {6, 1, 6, 4, {{6, 1}, {6, 2}, {6, 3}}},
      {6, 4, 6, 1, {{6, 4}, {6, 3}, {6, 2}}},
      {0, 0, 1, 0, {{0, 0}}},
      {0, 0, 7, 6, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 5}}},
      // The accumulator's half start puts the one row change after the middle.
      {0, 0, 6, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}}},
      {6, 1, 0, 0, {{6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 0}, {1, 0}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Line " << c.x1 << ", " << c.y1 << " -> " << c.x2 << ", " << c.y2);
    GuardedBuffer buffer(32, 32);
    Line(buffer.Table(), c.x1, c.y1, c.x2, c.y2, 11);
    EXPECT_EQ(buffer.PixelsOtherThan(0), AsSet(c.expected));
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

TEST(Line, DrawsTheProgramsReferenceLines) {
  GuardedBuffer buffer(600, 400);
  Line(buffer.Table(), 0, 350, 599, 350, 11);
  Line(buffer.Table(), 100, 50, 100, 349, 12);
  EXPECT_EQ(buffer.PixelsWith(11), Row(350, 0, 598));
  EXPECT_EQ(buffer.PixelsWith(12), Column(100, 50, 348));
  EXPECT_TRUE(buffer.GuardIntact());
}

// What each member does to one covered pixel, from a given old value.
struct PixelOperationCase {
  const char* name;
  // The members take different parameters, so the Draw functions below fix the arguments and give
  // them one signature.
  void (*draw)(uint8_t** table);
  uint8_t before, after;
};

// All six draw from (1, 1) to (4, 1) and so touch columns 1 to 3. The colour here is reduced to
// its low byte: 0xF0 ^ 0x0F gives 0xFF.
void DrawXor(uint8_t** t) { LineXor(t, 1, 1, 4, 1, 0x10F); }
void DrawInc(uint8_t** t) { LineInc(t, 1, 1, 4, 1); }
void DrawDec(uint8_t** t) { LineDec(t, 1, 1, 4, 1); }
// Adding 11 takes 250 to 261, which is clamped to 255, whereas LineInc wraps 255 to 0.
void DrawAddSat(uint8_t** t) { LineAddSat(t, 1, 1, 4, 1, 11); }
void DrawSubSat(uint8_t** t) { LineSubSat(t, 1, 1, 4, 1, 11); }
void DrawStore(uint8_t** t) { Line(t, 1, 1, 4, 1, 0x1FE); }

TEST(LineFamily, AppliesEachMembersPixelOperation) {
  const std::vector<PixelOperationCase> cases = {
      {"Line", DrawStore, 3, 0xFE},         {"LineXor", DrawXor, 0xF0, 0xFF},  {"LineInc", DrawInc, 255, 0},
      {"LineInc", DrawInc, 7, 8},           {"LineDec", DrawDec, 0, 255},      {"LineDec", DrawDec, 7, 6},
      {"LineAddSat", DrawAddSat, 250, 255}, {"LineAddSat", DrawAddSat, 3, 14}, {"LineSubSat", DrawSubSat, 5, 0},
      {"LineSubSat", DrawSubSat, 200, 189},
  };
  for (const PixelOperationCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " on " << int(c.before));
    GuardedBuffer buffer(8, 4);
    buffer.Fill(c.before);
    c.draw(buffer.Table());
    EXPECT_EQ(buffer.PixelsWith(c.after), AsSet({{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(buffer.PixelsOtherThan(c.before).size(), c.before == c.after ? 0u : 3u);
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

// The block always extends one column right and one row up of each line pixel.
TEST(LineThick, StoresTwoByTwoBlocksUpAndRight) {
  GuardedBuffer forward(32, 32);
  // The line pixels are columns 10 to 12, and the blocks widen them to 13. Drawn backwards they
  // are 13 down to 11, which the blocks widen to 14, so the two results differ by one column.
  LineThick(forward.Table(), 10, 10, 13, 10, 5);
  EXPECT_EQ(forward.PixelsOtherThan(0), Union(Row(10, 10, 13), Row(11, 10, 13)));
  GuardedBuffer backward(32, 32);
  LineThick(backward.Table(), 13, 10, 10, 10, 5);
  EXPECT_EQ(backward.PixelsOtherThan(0), Union(Row(10, 11, 14), Row(11, 11, 14)));
  GuardedBuffer steep(32, 32);
  LineThick(steep.Table(), 3, 9, 3, 6, 5);
  EXPECT_EQ(steep.PixelsOtherThan(0), Union(Column(3, 7, 10), Column(4, 7, 10)));
  // Up to the last row and column of the buffer.
  GuardedBuffer corner(8, 6);
  // The line pixels end at (6, 4), whose block reaches (7, 5), the last column and row. Three
  // blocks of four with two shared pixels leave the ten listed.
  LineThick(corner.Table(), 4, 2, 7, 5, 5);
  EXPECT_EQ(corner.PixelsOtherThan(0),
            AsSet({{4, 2}, {5, 2}, {4, 3}, {5, 3}, {6, 3}, {6, 4}, {5, 4}, {7, 4}, {7, 5}, {6, 5}}));
  EXPECT_TRUE(forward.GuardIntact() && backward.GuardIntact() && steep.GuardIntact() && corner.GuardIntact());
}

// Point reflection through the middle of the line, which swaps its ends. For (0, 0) to (5, 2),
// pixel (2, 1) goes to (3, 1), which the reversed line covers.
PixelSet Reflected(const PixelSet& set, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  PixelSet reflected;
  for (const Pixel& p : set) reflected.insert({x1 + x2 - p.x, y1 + y2 - p.y});
  return reflected;
}

PixelSet Blocks(const PixelSet& lowerLeft) {
  PixelSet set;
  for (const Pixel& p : lowerLeft) set = Union(set, {{p.x, p.y}, {p.x + 1, p.y}, {p.x, p.y + 1}, {p.x + 1, p.y + 1}});
  return set;
}

// GoogleTest builds a new fixture for each test, so every test here starts from the same seed and
// does not depend on which tests ran before.
class LineProperties : public testing::Test {
 protected:
  static constexpr int32_t kWidth = 48, kHeight = 40;
  std::mt19937 rng{20240613};
  struct Ends {
    int32_t x1, y1, x2, y2;
  };
  // Distinct end points, kept one column and row inside so LineThick fits.
  Ends RandomEnds() {
    // Coordinates go up to 46 and 38, so a 2 x 2 block reaches at most column 47 and row 39.
    std::uniform_int_distribution<int32_t> x(0, kWidth - 2), y(0, kHeight - 2);
    Ends e;
    do e = {x(rng), y(rng), x(rng), y(rng)};
    while (e.x1 == e.x2 && e.y1 == e.y2);
    // Favour the exact vertical, horizontal and diagonal cases now and then.
    switch (rng() % 8) {
      case 0: e.x2 = e.x1; break;
      case 1: e.y2 = e.y1; break;
      case 2: {
        // Shortens the longer delta to the shorter one and keeps the directions: deltas 7 and -3
        // become 3 and -3.
        const int32_t d = std::min({std::abs(e.x2 - e.x1), std::abs(e.y2 - e.y1)});
        e.x2 = e.x1 + (e.x2 >= e.x1 ? d : -d);
        e.y2 = e.y1 + (e.y2 >= e.y1 ? d : -d);
        break;
      }
      default: break;
    }
    // The special cases can collapse the line: (3, 4) to (9, 4) made vertical leaves a single
    // point. Moving x2 to another column keeps the ends distinct, without which the check that the
    // start is covered would fail.
    if (e.x1 == e.x2 && e.y1 == e.y2) e.x2 = e.x1 == 0 ? 1 : 0;
    return e;
  }
};

TEST_F(LineProperties, PixelsFollowTheClosedFormAndMirrorWhenReversed) {
  for (int run = 0; run < 3000; ++run) {
    const Ends e = RandomEnds();
    SCOPED_TRACE(testing::Message() << e.x1 << ", " << e.y1 << " -> " << e.x2 << ", " << e.y2);
    GuardedBuffer forward(kWidth, kHeight), backward(kWidth, kHeight);
    Line(forward.Table(), e.x1, e.y1, e.x2, e.y2, 1);
    Line(backward.Table(), e.x2, e.y2, e.x1, e.y1, 1);
    const PixelSet covered = forward.PixelsOtherThan(0);
    const std::vector<Pixel> expected = ClosedFormLine(e.x1, e.y1, e.x2, e.y2);
    ASSERT_EQ(covered, AsSet(expected));
    ASSERT_EQ(covered.size(), size_t(std::max(std::abs(e.x2 - e.x1), std::abs(e.y2 - e.y1))));
    ASSERT_TRUE(covered.count({e.x1, e.y1}));
    ASSERT_FALSE(covered.count({e.x2, e.y2}));
    ASSERT_EQ(backward.PixelsOtherThan(0), Reflected(covered, e.x1, e.y1, e.x2, e.y2));
    ASSERT_TRUE(forward.GuardIntact() && backward.GuardIntact());
  }
}

// Every member covers the pixels of Line; LineThick covers their blocks.
TEST_F(LineProperties, AllMembersCoverThePixelsOfLine) {
  for (int run = 0; run < 2000; ++run) {
    const Ends e = RandomEnds();
    SCOPED_TRACE(testing::Message() << e.x1 << ", " << e.y1 << " -> " << e.x2 << ", " << e.y2);
    GuardedBuffer reference(kWidth, kHeight);
    Line(reference.Table(), e.x1, e.y1, e.x2, e.y2, 1);
    const PixelSet line = reference.PixelsOtherThan(0);

    GuardedBuffer xored(kWidth, kHeight), incremented(kWidth, kHeight), decremented(kWidth, kHeight),
        added(kWidth, kHeight), subtracted(kWidth, kHeight), thick(kWidth, kHeight);
    // Starting from 255 leaves room to subtract: 255 - 9 = 246, where a zero start would saturate
    // at once and show nothing.
    subtracted.Fill(255);
    LineXor(xored.Table(), e.x1, e.y1, e.x2, e.y2, 0x42);
    LineInc(incremented.Table(), e.x1, e.y1, e.x2, e.y2);
    LineDec(decremented.Table(), e.x1, e.y1, e.x2, e.y2);
    LineAddSat(added.Table(), e.x1, e.y1, e.x2, e.y2, 9);
    LineSubSat(subtracted.Table(), e.x1, e.y1, e.x2, e.y2, 9);
    LineThick(thick.Table(), e.x1, e.y1, e.x2, e.y2, 7);
    // The exact values also show that each pixel is touched once: a second visit would undo the
    // XOR, or leave 2 after LineInc.
    ASSERT_EQ(xored.PixelsWith(0x42), line);
    ASSERT_EQ(xored.PixelsOtherThan(0), line);
    ASSERT_EQ(incremented.PixelsWith(1), line);
    ASSERT_EQ(incremented.PixelsOtherThan(0), line);
    ASSERT_EQ(decremented.PixelsWith(255), line);
    ASSERT_EQ(decremented.PixelsOtherThan(0), line);
    ASSERT_EQ(added.PixelsWith(9), line);
    ASSERT_EQ(added.PixelsOtherThan(0), line);
    ASSERT_EQ(subtracted.PixelsWith(246), line);
    ASSERT_EQ(subtracted.PixelsOtherThan(255), line);
    ASSERT_EQ(thick.PixelsOtherThan(0), Blocks(line));
    for (const GuardedBuffer* b : {&xored, &incremented, &decremented, &added, &subtracted, &thick})
      ASSERT_TRUE(b->GuardIntact());
  }
}

TEST_F(LineProperties, XorTwiceAndIncThenDecRestoreTheBuffer) {
  for (int run = 0; run < 2000; ++run) {
    const Ends e = RandomEnds();
    SCOPED_TRACE(testing::Message() << e.x1 << ", " << e.y1 << " -> " << e.x2 << ", " << e.y2);
    GuardedBuffer buffer(kWidth, kHeight);
    buffer.Randomize(rng);
    const std::vector<uint8_t> before = buffer.Pixels();
    // Between 1 and 255, since a colour of 0 would change nothing and fail the inequality check.
    const int32_t colour = int32_t(rng() % 255) + 1;
    LineXor(buffer.Table(), e.x1, e.y1, e.x2, e.y2, colour);
    ASSERT_NE(buffer.Pixels(), before);
    LineXor(buffer.Table(), e.x1, e.y1, e.x2, e.y2, colour);
    ASSERT_EQ(buffer.Pixels(), before);
    LineInc(buffer.Table(), e.x1, e.y1, e.x2, e.y2);
    ASSERT_NE(buffer.Pixels(), before);
    // Undoes LineInc even where a byte was 255, because both wrap modulo 256.
    LineDec(buffer.Table(), e.x1, e.y1, e.x2, e.y2);
    ASSERT_EQ(buffer.Pixels(), before);
    ASSERT_TRUE(buffer.GuardIntact());
  }
}

#ifndef NDEBUG
TEST(LineDeathTest, AssertsDeltasBelow65536) {
  GuardedBuffer buffer(8, 4);
  // The x delta is tried with Line and the y delta with LineThick. The assert has to stop the
  // call, because these end points lie far outside the 8 x 4 buffer.
  EXPECT_DEATH(Line(buffer.Table(), 0, 0, 65536, 0, 1), "");
  EXPECT_DEATH(LineThick(buffer.Table(), 0, 0, 1, 65536, 1), "");
}
#endif

}  // namespace
