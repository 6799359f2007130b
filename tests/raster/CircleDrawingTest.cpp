/*
 * Draws circles and discs into small buffers and compares the sets of pixels that changed.
 * Hand-listed shapes and pixel counts settle the small radii; random placements then check that
 * the four drawing routines agree with one another, using the plain circle's outline as the
 * reference. Further tests check that XOR drawing undoes itself and, in builds with assertions,
 * that a radius of 0 is refused.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "GuardedBuffer.h"
#include "raster/Raster.h"

namespace {

// The outline of radius 5 as described row by row, relative to the centre.
PixelSet RadiusFiveOutline() {
  // The rows add up to 10 + 4 + 4 + 10 = 28 pixels, the count the table of radii below expects for
  // radius 5.
  PixelSet set = Union(Row(5, -2, 2), Row(-5, -2, 2));
  for (int32_t y : {4, -4}) set = Union(set, {{-3, y}, {3, y}});
  for (int32_t y : {3, -3}) set = Union(set, {{-4, y}, {4, y}});
  for (int32_t y = -2; y <= 2; ++y) set = Union(set, {{-5, y}, {5, y}});
  return set;
}

// The disc with half widths w(k) on rows +k and -k.
PixelSet DiscWithHalfWidths(const std::vector<int32_t>& w) {
  PixelSet set;
  // Row 0 is added twice, which the set absorbs. The widths 5, 5, 5, 4, 3, 2 give 11 + 2 * (11 +
  // 11 + 9 + 7 + 5) = 97 pixels.
  for (int32_t k = 0; k < int32_t(w.size()); ++k) set = Union(set, Union(Row(k, -w[k], w[k]), Row(-k, -w[k], w[k])));
  return set;
}

TEST(Circle, RadiusOneIsTheFourNeighbours) {
  GuardedBuffer circle(8, 8), disc(8, 8), outlined(8, 8), xored(8, 8);
  Circle(circle.Table(), 3, 3, 1, 9);
  Disc(disc.Table(), 3, 3, 1, 9);
  DiscOutlined(outlined.Table(), 3, 3, 1, 9, 4);
  CircleXor(xored.Table(), 3, 3, 1, 9);
  const PixelSet neighbours = {{2, 3}, {4, 3}, {3, 2}, {3, 4}};
  EXPECT_EQ(circle.PixelsOtherThan(0), neighbours);
  EXPECT_EQ(xored.PixelsWith(9), neighbours);
  // A pixel that CircleXor touched twice would be back at 0 and missing here, so equality also
  // proves that each is drawn once.
  EXPECT_EQ(xored.PixelsOtherThan(0), neighbours);
  EXPECT_EQ(disc.PixelsWith(9), Union(neighbours, {{3, 3}}));
  EXPECT_EQ(outlined.PixelsWith(9), neighbours);
  EXPECT_EQ(outlined.PixelsWith(4), PixelSet({{3, 3}}));
  EXPECT_EQ(outlined.PixelsOtherThan(0).size(), 5u);
}

TEST(Circle, RadiusFiveHasTheListedRows) {
  GuardedBuffer circle(24, 24), disc(24, 24);
  Circle(circle.Table(), 12, 11, 5, 1);
  Disc(disc.Table(), 12, 11, 5, 1);
  // The centre's coordinates differ, so a routine that swapped x and y would be caught.
  EXPECT_EQ(circle.PixelsOtherThan(0), Shifted(RadiusFiveOutline(), 12, 11));
  EXPECT_EQ(disc.PixelsOtherThan(0), Shifted(DiscWithHalfWidths({5, 5, 5, 4, 3, 2}), 12, 11));
}

TEST(Circle, PixelCountsOfListedRadii) {
  struct Case {
    int32_t r;
    size_t outline, disc;
  };
  for (const Case c : {Case{1, 4, 5}, Case{2, 12, 21}, Case{3, 16, 37}, Case{5, 28, 97}, Case{8, 44, 221}}) {
    SCOPED_TRACE(testing::Message() << "radius " << c.r);
    GuardedBuffer circle(20, 20), disc(20, 20);
    Circle(circle.Table(), 9, 10, c.r, 1);
    Disc(disc.Table(), 9, 10, c.r, 1);
    EXPECT_EQ(circle.PixelsOtherThan(0).size(), c.outline);
    EXPECT_EQ(disc.PixelsOtherThan(0).size(), c.disc);
    EXPECT_TRUE(circle.GuardIntact() && disc.GuardIntact());
  }
}

class CircleProperties : public testing::Test {
 protected:
  static constexpr int32_t kSize = 72;
  // The seed is fixed and GoogleTest builds a new fixture for each test, so a failing run comes up
  // again at the same place.
  std::mt19937 rng{99};
  struct Placement {
    int32_t x, y, r;
  };
  // A radius up to 30 and a centre that keeps the whole box inside, often at the edge.
  Placement RandomPlacement() {
    const int32_t r = std::uniform_int_distribution<int32_t>(1, 30)(rng);
    // With radius 30 the centre lies in 30 ... 41, so the box stays within 0 ... 71.
    std::uniform_int_distribution<int32_t> centre(r, kSize - 1 - r);
    // Braces evaluate left to right, so x is drawn before y with every compiler.
    return {centre(rng), centre(rng), r};
  }
};

TEST_F(CircleProperties, DrawingRoutinesAgree) {
  for (int run = 0; run < 800; ++run) {
    const Placement c = RandomPlacement();
    SCOPED_TRACE(testing::Message() << "centre " << c.x << ", " << c.y << " radius " << c.r);
    // Fresh buffers in each run are needed, as the comparisons below treat every nonzero pixel as
    // drawn.
    GuardedBuffer circle(kSize, kSize), xored(kSize, kSize), disc(kSize, kSize), outlined(kSize, kSize);
    Circle(circle.Table(), c.x, c.y, c.r, 1);
    CircleXor(xored.Table(), c.x, c.y, c.r, 0x81);
    Disc(disc.Table(), c.x, c.y, c.r, 1);
    DiscOutlined(outlined.Table(), c.x, c.y, c.r, 2, 3);
    const PixelSet outline = circle.PixelsOtherThan(0);
    const PixelSet filled = disc.PixelsOtherThan(0);
    ASSERT_EQ(xored.PixelsWith(0x81), outline);
    ASSERT_EQ(xored.PixelsOtherThan(0), outline);
    ASSERT_EQ(outlined.PixelsOtherThan(0), filled);
    ASSERT_EQ(outlined.PixelsWith(2), outline);
    for (const GuardedBuffer* b : {&circle, &xored, &disc, &outlined}) ASSERT_TRUE(b->GuardIntact());

    // The disc fills each row of the outline from its leftmost to its rightmost pixel.
    std::map<int32_t, std::pair<int32_t, int32_t>> extent;
    for (const Pixel& p : outline) {
      // try_emplace opens a row's span at its first pixel and leaves an existing span alone; the
      // next two lines widen it. Row 3 of radius 5 ends up as -4 ... 4 about the centre.
      auto [it, fresh] = extent.try_emplace(p.y, p.x, p.x);
      it->second.first = std::min(it->second.first, p.x);
      it->second.second = std::max(it->second.second, p.x);
    }
    PixelSet rowsFilled;
    for (const auto& [y, span] : extent)
      for (int32_t x = span.first; x <= span.second; ++x) rowsFilled.insert({x, y});
    ASSERT_EQ(filled, rowsFilled);
    // Together with the previous check this rules out a skipped row: a circle of radius r covers
    // 2r + 1 of them.
    ASSERT_EQ(extent.size(), size_t(2 * c.r + 1));

    // The outline is symmetric about the diagonal through the centre.
    PixelSet transposed;
    // Swapping the offsets mirrors a pixel at (3, 4) from the centre to (4, 3).
    for (const Pixel& p : outline) transposed.insert({c.x + (p.y - c.y), c.y + (p.x - c.x)});
    ASSERT_EQ(transposed, outline);
  }
}

TEST_F(CircleProperties, CircleXorTwiceRestoresTheBuffer) {
  for (int run = 0; run < 1000; ++run) {
    const Placement c = RandomPlacement();
    SCOPED_TRACE(testing::Message() << "centre " << c.x << ", " << c.y << " radius " << c.r);
    GuardedBuffer buffer(kSize, kSize);
    buffer.Randomize(rng);
    const std::vector<uint8_t> before = buffer.Pixels();
    // The colour lies in 1 ... 255. XOR with 0 would change nothing and fail the first comparison
    // below.
    const int32_t colour = int32_t(rng() % 255) + 1;
    // Random contents show that the old pixel values come back, whatever they were: p ^ c ^ c = p.
    // A pixel touched twice within one call would slip through here; DrawingRoutinesAgree catches
    // that.
    CircleXor(buffer.Table(), c.x, c.y, c.r, colour);
    ASSERT_NE(buffer.Pixels(), before);
    CircleXor(buffer.Table(), c.x, c.y, c.r, colour);
    ASSERT_EQ(buffer.Pixels(), before);
    ASSERT_TRUE(buffer.GuardIntact());
  }
}

#ifndef NDEBUG
// The assertions exist only without NDEBUG, hence the guard around this test. The empty pattern
// accepts any message the dying process prints.
TEST(CircleDeathTest, AssertsARadiusOfAtLeastOne) {
  GuardedBuffer buffer(8, 8);
  EXPECT_DEATH(Circle(buffer.Table(), 4, 4, 0, 1), "");
  EXPECT_DEATH(Disc(buffer.Table(), 4, 4, 0, 1), "");
}
#endif

}  // namespace
