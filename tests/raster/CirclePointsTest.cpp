/*
 * Checks the circle point lists in three ways: against hand-listed small radii, against geometric
 * rules, and against the pixels that Circle and Disc draw. The quarter arc comes first and the
 * rest derives from it: Quarter fetches it, then Full and SpansOf hand it to FullCirclePoints and
 * CircleSpans. These helpers also size the output vectors, so their formulas state the capacity
 * each function is given. Points are offsets from the centre, and AroundCentre moves them onto the
 * buffer before they are compared with drawn pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

#include "GuardedBuffer.h"
#include "raster/Raster.h"

// Found by argument-dependent lookup, so beside TPoint32 in the global namespace.
static bool operator==(const TPoint32& a, const TPoint32& b) { return a.x == b.x && a.y == b.y; }
static void PrintTo(const TPoint32& p, std::ostream* os) { *os << '(' << p.x << ", " << p.y << ')'; }

namespace {

std::vector<TPoint32> Quarter(int32_t r) {
  // Room enough for the arc: radius 1 and radius 2 fill it completely with 2 and 4 points, while
  // radius 3 needs 5 of its 6 entries.
  std::vector<TPoint32> points(2 * r);
  // Starts out of range so that a count left unwritten fails the check below.
  int32_t count = -1;
  QuarterCirclePoints(r, points.data(), count);
  EXPECT_GE(count, 2);
  EXPECT_LE(count, 2 * r);
  points.resize(count);
  return points;
}

std::vector<TPoint32> Full(const std::vector<TPoint32>& quarter) {
  const int32_t n = int32_t(quarter.size());
  // Four arcs of n points share their end points, which leaves 4 * (n - 1) distinct points, plus
  // one for the repeated start that closes the circle: n = 4 gives 13.
  std::vector<TPoint32> points(4 * n - 3);
  FullCirclePoints(quarter.data(), points.data(), n);
  return points;
}

struct Spans {
  std::vector<TPoint32> left, right;
};

Spans SpansOf(const std::vector<TPoint32>& quarter, int32_t r) {
  // One entry per row from y = r down to y = -r, so radius 3 needs 7.
  Spans spans{std::vector<TPoint32>(2 * r + 1), std::vector<TPoint32>(2 * r + 1)};
  int32_t rows = -1;
  CircleSpans(quarter.data(), spans.left.data(), spans.right.data(), int32_t(quarter.size()), rows);
  EXPECT_EQ(rows, 2 * r + 1);
  return spans;
}

TEST(QuarterCirclePoints, ArcLengthsOfListedRadii) {
  const std::vector<std::pair<int32_t, int32_t>> lengths = {{1, 2}, {2, 4}, {3, 5}, {4, 7}, {5, 8}, {6, 9}, {10, 15}};
  for (const auto& [r, n] : lengths) EXPECT_EQ(Quarter(r).size(), size_t(n)) << "radius " << r;
}

TEST(QuarterCirclePoints, ListedArcs) {
  EXPECT_EQ(Quarter(1), (std::vector<TPoint32>{{1, 0}, {0, 1}}));
  EXPECT_EQ(Quarter(2), (std::vector<TPoint32>{{2, 0}, {2, 1}, {1, 2}, {0, 2}}));
  EXPECT_EQ(Quarter(10), (std::vector<TPoint32>{{10, 0},
                                                {10, 1},
                                                {10, 2},
                                                {10, 3},
                                                {9, 4},
                                                {9, 5},
                                                {8, 6},
                                                {7, 7},
                                                {6, 8},
                                                {5, 9},
                                                {4, 9},
                                                {3, 10},
                                                {2, 10},
                                                {1, 10},
                                                {0, 10}}));
}

TEST(FullCirclePoints, ClosesTheCircleOfRadiusTwo) {
  EXPECT_EQ(Full(Quarter(2)), (std::vector<TPoint32>{{2, 0},
                                                     {2, 1},
                                                     {1, 2},
                                                     {0, 2},
                                                     {-1, 2},
                                                     {-2, 1},
                                                     {-2, 0},
                                                     {-2, -1},
                                                     {-1, -2},
                                                     {0, -2},
                                                     {1, -2},
                                                     {2, -1},
                                                     {2, 0}}));
}

TEST(CircleSpans, RowEdgesOfRadiusThree) {
  const Spans spans = SpansOf(Quarter(3), 3);
  // The arc of radius 3 has two points in row 3, (1, 3) and (0, 3). The right edge takes the outer
  // one, hence x = 1 in the first and last rows.
  const std::vector<TPoint32> right = {{1, 3}, {2, 2}, {3, 1}, {3, 0}, {3, -1}, {2, -2}, {1, -3}};
  std::vector<TPoint32> left;
  for (const TPoint32& p : right) left.push_back({-p.x, p.y});
  EXPECT_EQ(spans.right, right);
  EXPECT_EQ(spans.left, left);
}

PixelSet AroundCentre(const std::vector<TPoint32>& offsets, int32_t x, int32_t y) {
  PixelSet set;
  for (const TPoint32& p : offsets) set.insert({x + p.x, y + p.y});
  return set;
}

// The point lists describe the same circle as the drawing routines.
TEST(CirclePointLists, AgreeWithTheDrawnCircleAndDisc) {
  // With the centre at 65 and radii up to 64, coordinates run from 1 to 129 and stay inside the
  // buffer.
  constexpr int32_t kSize = 130;
  // Starts at 2 because FullCirclePoints asserts on the two-point arc of radius 1.
  for (int32_t r = 2; r <= 64; ++r) {
    SCOPED_TRACE(testing::Message() << "radius " << r);
    const std::vector<TPoint32> quarter = Quarter(r);
    const int32_t n = int32_t(quarter.size());
    // n = floor(r * sqrt 2) + 1 or + 2.
    int32_t rootTwo = 0;
    while (int64_t(rootTwo + 1) * (rootTwo + 1) <= 2 * int64_t(r) * r) ++rootTwo;
    // Here rootTwo is the integer part of r * sqrt 2, found without floating point: r = 10 gives
    // 14, since 14 * 14 <= 200 < 15 * 15, and the arc has 15 points.
    EXPECT_TRUE(n == rootTwo + 1 || n == rootTwo + 2) << n;

    // The arc runs anticlockwise from (r, 0) to (0, r) in unit steps, no repeats.
    EXPECT_EQ(quarter.front(), (TPoint32{r, 0}));
    EXPECT_EQ(quarter.back(), (TPoint32{0, r}));
    for (int32_t k = 1; k < n; ++k) {
      const int32_t dx = quarter[k].x - quarter[k - 1].x, dy = quarter[k].y - quarter[k - 1].y;
      EXPECT_TRUE(dx <= 0 && dx >= -1 && dy >= 0 && dy <= 1 && (dx != 0 || dy != 0)) << "step " << k;
    }

    const std::vector<TPoint32> full = Full(quarter);
    EXPECT_EQ(full.front(), full.back());
    for (size_t k = 1; k < full.size(); ++k)
      EXPECT_TRUE(std::abs(full[k].x - full[k - 1].x) <= 1 && std::abs(full[k].y - full[k - 1].y) <= 1 &&
                  !(full[k] == full[k - 1]))
          << "step " << k;

    GuardedBuffer circle(kSize, kSize), disc(kSize, kSize);
    Circle(circle.Table(), 65, 65, r, 1);
    Disc(disc.Table(), 65, 65, r, 1);
    const PixelSet outline = circle.PixelsOtherThan(0);
    // Drops the final point, which repeats the first. A set merges duplicates, so with it the size
    // comparison below would be off by one.
    const std::vector<TPoint32> closed(full.begin(), full.end() - 1);
    EXPECT_EQ(AroundCentre(closed, 65, 65), outline);
    EXPECT_EQ(AroundCentre(closed, 65, 65).size(), closed.size()) << "each outline point once";

    const Spans spans = SpansOf(quarter, r);
    // Filling each row from its left to its right edge, both included, must rebuild the drawn disc
    // exactly.
    PixelSet spanned;
    for (int32_t k = 0; k <= 2 * r; ++k) {
      EXPECT_EQ(spans.right[k].y, r - k);
      EXPECT_EQ(spans.left[k].y, r - k);
      EXPECT_EQ(spans.left[k].x, -spans.right[k].x);
      for (int32_t x = spans.left[k].x; x <= spans.right[k].x; ++x) spanned.insert({65 + x, 65 + r - k});
    }
    EXPECT_EQ(spanned, disc.PixelsOtherThan(0));
  }
}

#ifndef NDEBUG
// The asserts exist only in builds without NDEBUG. FullCirclePoints refuses an arc of 2 points and
// CircleSpans one of 1 point.
TEST(CirclePointsDeathTest, AssertsRadiusAndArcLength) {
  std::vector<TPoint32> points(8);
  int32_t count = 0;
  EXPECT_DEATH(QuarterCirclePoints(0, points.data(), count), "");
  const std::vector<TPoint32> radiusOne = {{1, 0}, {0, 1}};
  EXPECT_DEATH(FullCirclePoints(radiusOne.data(), points.data(), 2), "");
  EXPECT_DEATH(CircleSpans(radiusOne.data(), points.data(), points.data() + 3, 1, count), "");
}
#endif

}  // namespace
