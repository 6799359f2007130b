/*
 * Checks the small fixed point markers against pixel sets written relative to their anchor. A
 * table of MarkerCase entries drives the exact-shape test and the buffer-edge test, with wrapper
 * functions giving all markers one signature and fixed colours. Further tests cover what a marker
 * leaves untouched, what happens when two overlap, and whether the radius 2 and 3 markers equal
 * the general circle and disc routines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "GuardedBuffer.h"
#include "raster/Raster.h"

namespace {

// Two different values, neither of them 0, so outline, fill and empty background can be told apart
// in the buffer.
constexpr uint8_t kOutline = 15, kFill = 12;

// One marker: how to draw it, the pixels it stores relative to the anchor, and
// the anchors it allows at the low and high ends (as offsets from 0 and from the
// last column or row).
struct MarkerCase {
  const char* name;
  // A plain function pointer; the wrappers below fit it because they fix the colour arguments.
  void (*draw)(uint8_t** table, int32_t x, int32_t y);
  PixelSet outline, fill;
  // Both follow from the marker's box. RingEven reaches from -1 to 2, so its anchor must be at
  // least 1 and at most 2 before the last column or row.
  int32_t lowest, highestFromEnd;
};

void DrawRing1(uint8_t** t, int32_t x, int32_t y) { Ring1(t, x, y, kOutline); }
void DrawRingEven(uint8_t** t, int32_t x, int32_t y) { RingEven(t, x, y, kOutline); }
void DrawRing2(uint8_t** t, int32_t x, int32_t y) { Ring2(t, x, y, kOutline); }
void DrawRing3(uint8_t** t, int32_t x, int32_t y) { Ring3(t, x, y, kOutline); }
void DrawRing4(uint8_t** t, int32_t x, int32_t y) { Ring4(t, x, y, kOutline); }
void DrawDot1(uint8_t** t, int32_t x, int32_t y) { Dot1(t, x, y, kOutline, kFill); }
void DrawDotEven(uint8_t** t, int32_t x, int32_t y) { DotEven(t, x, y, kOutline, kFill); }
void DrawDot2(uint8_t** t, int32_t x, int32_t y) { Dot2(t, x, y, kOutline, kFill); }
void DrawDot3(uint8_t** t, int32_t x, int32_t y) { Dot3(t, x, y, kOutline, kFill); }

// Full runs from xFrom to xTo, both included, repeated on each listed row; used for flat edges and
// for fills.
PixelSet Rows(std::initializer_list<int32_t> ys, int32_t xFrom, int32_t xTo) {
  PixelSet set;
  for (int32_t y : ys) set = Union(set, Row(y, xFrom, xTo));
  return set;
}

// Just the two end pixels on each listed row, for the sides of an outline whose inside stays open.
PixelSet Pair(std::initializer_list<int32_t> ys, int32_t left, int32_t right) {
  PixelSet set;
  for (int32_t y : ys) set = Union(set, {{left, y}, {right, y}});
  return set;
}

// The shape lies around (-1, -1), not around the anchor, so its box runs from -2 to 0 in both
// directions.
const PixelSet kRing1 = {{-1, 0}, {-2, -1}, {0, -1}, {-1, -2}};
// Four pixels wide and high, from -1 to 2, so there is no centre pixel and the anchor belongs to
// the 2 by 2 inside.
const PixelSet kRingEven = Union(Union(Row(2, 0, 1), Row(-1, 0, 1)), Pair({1, 0}, -1, 2));
const PixelSet kRing2 = Union(Rows({2, -2}, -1, 1), Pair({1, 0, -1}, -2, 2));
// The pairs at rows 2 and -2 are the diagonal corners that join the flat edges to the sides.
const PixelSet kRing3 = Union(Union(Rows({3, -3}, -1, 1), Pair({2, -2}, -2, 2)), Pair({1, 0, -1}, -3, 3));
const PixelSet kRing4 = Union(Union(Rows({4, -4}, -2, 2), Pair({3, -3}, -3, 3)), Pair({2, 1, 0, -1, -2}, -4, 4));

// Each dot shares the outline set of its ring and adds a fill. Being called from the test bodies,
// this runs after the sets above have been initialised.
std::vector<MarkerCase> Markers() {
  return {
      {"Ring1", DrawRing1, kRing1, {}, 2, 0},
      {"RingEven", DrawRingEven, kRingEven, {}, 1, 2},
      {"Ring2", DrawRing2, kRing2, {}, 2, 2},
      {"Ring3", DrawRing3, kRing3, {}, 3, 3},
      {"Ring4", DrawRing4, kRing4, {}, 4, 4},
      {"Dot1", DrawDot1, kRing1, {{-1, -1}}, 2, 0},
      {"DotEven", DrawDotEven, kRingEven, Rows({0, 1}, 0, 1), 1, 2},
      {"Dot2", DrawDot2, kRing2, Rows({1, 0, -1}, -1, 1), 2, 2},
      {"Dot3", DrawDot3, kRing3, Union(Rows({2, -2}, -1, 1), Rows({1, 0, -1}, -2, 2)), 3, 3},
  };
}

TEST(PointMarkers, StoreExactlyTheirFixedSets) {
  for (const MarkerCase& m : Markers()) {
    SCOPED_TRACE(m.name);
    GuardedBuffer buffer(24, 24);
    // Anchor 10 in a 24 by 24 buffer leaves room on all sides for the largest box, which reaches 4
    // pixels from the anchor.
    m.draw(buffer.Table(), 10, 10);
    EXPECT_EQ(buffer.PixelsWith(kOutline), Shifted(m.outline, 10, 10));
    EXPECT_EQ(buffer.PixelsWith(kFill), Shifted(m.fill, 10, 10));
    // The sum matches only if outline and fill do not overlap and no pixel got a third value.
    EXPECT_EQ(buffer.PixelsOtherThan(0).size(), m.outline.size() + m.fill.size());
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

TEST(PointMarkers, StaySetSizesAndAnchorRules) {
  // Pixel counts per marker, and whether the anchor itself is stored.
  EXPECT_EQ(kRing1.size(), 4u);
  EXPECT_EQ(kRingEven.size(), 8u);
  EXPECT_EQ(kRing2.size(), 12u);
  EXPECT_EQ(kRing3.size(), 16u);
  EXPECT_EQ(kRing4.size(), 24u);
  GuardedBuffer buffer(16, 16);
  // A background of 99 makes it visible if a ring clears its inside to 0.
  buffer.Fill(99);
  Ring1(buffer.Table(), 10, 10, 1);
  Ring2(buffer.Table(), 5, 5, 1);
  EXPECT_EQ(buffer.At(10, 10), 99) << "Ring1 never stores its anchor";
  EXPECT_EQ(buffer.At(5, 5), 99) << "rings keep their inside";
  // (9, 9) is the middle of the Ring1 anchored at (10, 10); its four pixels lie around it.
  EXPECT_EQ(buffer.At(9, 9), 99);
}

// A marker whose box touches the buffer's edges stays inside it.
TEST(PointMarkers, FitAtTheExtremeAnchors) {
  for (const MarkerCase& m : Markers()) {
    SCOPED_TRACE(m.name);
    GuardedBuffer buffer(16, 12);
    // The last column is 15 and the last row 11. For Ring4 this gives right = 11 and top = 7.
    const int32_t low = m.lowest, right = 15 - m.highestFromEnd, top = 11 - m.highestFromEnd;
    // The four corner drawings share one buffer and may overlap, which is harmless because only
    // the edges and the guard are checked.
    for (const Pixel anchor : {Pixel{low, low}, Pixel{right, low}, Pixel{low, top}, Pixel{right, top}})
      m.draw(buffer.Table(), anchor.x, anchor.y);
    EXPECT_TRUE(buffer.GuardIntact());
    // Every marker's box has pixels on all four sides, so the buffer's edges are reached.
    const PixelSet drawn = buffer.PixelsOtherThan(0);
    const auto touches = [&](auto onEdge) { return std::any_of(drawn.begin(), drawn.end(), onEdge); };
    EXPECT_TRUE(touches([](Pixel p) { return p.x == 0; }));
    EXPECT_TRUE(touches([](Pixel p) { return p.x == 15; }));
    EXPECT_TRUE(touches([](Pixel p) { return p.y == 0; }));
    EXPECT_TRUE(touches([](Pixel p) { return p.y == 11; }));
  }
}

TEST(PointMarkers, LaterMarkerWinsWhereBoxesOverlap) {
  GuardedBuffer buffer(24, 24);
  Dot2(buffer.Table(), 10, 10, 1, 2);
  // The ring's box covers columns 10 to 14, while the dot covers 8 to 12.
  Ring2(buffer.Table(), 12, 10, 3);
  EXPECT_EQ(buffer.PixelsWith(3), Shifted(kRing2, 12, 10));
  // The ring's left column took the middle column of the dot's fill.
  EXPECT_EQ(buffer.PixelsWith(2), PixelSet({{9, 9}, {9, 10}, {9, 11}, {11, 9}, {11, 10}, {11, 11}}));
  // This pixel is the ring's centre and also lies on the right side of the dot's outline, so the
  // dot's colour must remain.
  EXPECT_EQ(buffer.At(12, 10), 1) << "the ring does not clear its inside";
  PixelSet dotOutlineLeft = Shifted(kRing2, 10, 10);
  for (const Pixel& p : Shifted(kRing2, 12, 10)) dotOutlineLeft.erase(p);
  // The two outlines share only (11, 12) and (11, 8), which leaves 10 of the dot's 12 outline
  // pixels.
  EXPECT_EQ(dotOutlineLeft.size(), 10u);
  EXPECT_EQ(buffer.PixelsWith(1), dotOutlineLeft);
}

// The radius-2 and radius-3 markers are the circles of those radii, the dots the
// outlined discs, colours included.
TEST(PointMarkers, MatchTheCirclesOfRadiusTwoAndThree) {
  std::mt19937 rng(5);
  // From 3 to 20 keeps a radius of 3 inside columns and rows 0 to 23.
  std::uniform_int_distribution<int32_t> position(3, 20);
  for (int run = 0; run < 200; ++run) {
    const int32_t x = position(rng), y = position(rng);
    // Any byte can come up, 0 and equal colours included, so whole buffers are compared and not
    // sets of coloured pixels.
    const int32_t outline = int32_t(rng() % 256), fill = int32_t(rng() % 256);
    GuardedBuffer marker(24, 24), circle(24, 24);
    Ring2(marker.Table(), x, y, outline);
    Circle(circle.Table(), x, y, 2, outline);
    ASSERT_EQ(marker.Pixels(), circle.Pixels());
    // Buffers are not cleared between the pairs, so a marker that wrongly touched its inside would
    // also disturb what the earlier one left there.
    Ring3(marker.Table(), x, y, fill);
    Circle(circle.Table(), x, y, 3, fill);
    ASSERT_EQ(marker.Pixels(), circle.Pixels());
    Dot2(marker.Table(), x, y, outline, fill);
    DiscOutlined(circle.Table(), x, y, 2, outline, fill);
    ASSERT_EQ(marker.Pixels(), circle.Pixels());
    // The colours are exchanged so that this dot does not simply repeat those of the dot beneath
    // it.
    Dot3(marker.Table(), x, y, fill, outline);
    DiscOutlined(circle.Table(), x, y, 3, fill, outline);
    ASSERT_EQ(marker.Pixels(), circle.Pixels());
    ASSERT_TRUE(marker.GuardIntact() && circle.GuardIntact());
  }
}

}  // namespace
