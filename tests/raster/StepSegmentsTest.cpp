/*
 * Checks the step segments that join a curve value in column x to the next value in column x + 1.
 * Listed cases fix how the rows are split between the two columns, and a second table checks what
 * each family member does to a pixel. Random tests then show that chained segments leave no break,
 * and that all members cover the pixels StepSegment covers, each exactly once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "GuardedBuffer.h"
#include "raster/Raster.h"

namespace {

struct SegmentCase {
  // The first column and the start and target rows; y1 may lie below, above or at y0.
  int32_t x, y0, y1;
  PixelSet expected;
};

// floor(n / 2) + 1 pixels in column x, the rest in column x + 1, row y1 never.
TEST(StepSegment, SplitsTheRunBetweenTwoColumns) {
  const std::vector<SegmentCase> cases = {
      {5, 10, 10, {{5, 10}}},
      {5, 10, 11, {{5, 10}}},
      {5, 11, 10, {{5, 11}}},
      {5, 10, 12, {{5, 10}, {5, 11}}},
      {5, 10, 13, {{5, 10}, {5, 11}, {6, 12}}},
      {5, 13, 10, {{5, 13}, {5, 12}, {6, 11}}},
      {5, 10, 14, {{5, 10}, {5, 11}, {5, 12}, {6, 13}}},
      {5, 10, 15, {{5, 10}, {5, 11}, {5, 12}, {6, 13}, {6, 14}}},
      {5, 20, 5, Union(Column(5, 13, 20), Column(6, 6, 12))},
      {0, 0, 23, Union(Column(0, 0, 11), Column(1, 12, 22))},
  };
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "StepSegment " << c.x << ", " << c.y0 << " -> " << c.y1);
    GuardedBuffer buffer(16, 24);
    StepSegment(buffer.Table(), c.x, c.y0, c.y1, 14);
    EXPECT_EQ(buffer.PixelsOtherThan(0), c.expected);
    // Together with the check above, this shows that every changed pixel holds exactly the colour
    // asked for.
    EXPECT_EQ(buffer.PixelsWith(14), c.expected);
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

struct SegmentOperationCase {
  const char* name;
  // The members take different arguments, so each is wrapped to fit this one signature.
  void (*draw)(uint8_t** table);
  uint8_t before, after;
};

// 0x10E does not fit in a byte; only its low byte 0x0E, which is 14, may reach the buffer.
void DrawStore(uint8_t** t) { StepSegment(t, 2, 1, 4, 0x10E); }
void DrawXor(uint8_t** t) { StepSegmentXor(t, 2, 1, 4, 0x0F); }
// Adding 11 takes 250 to 261, which must stop at 255, while 3 becomes 14.
void DrawAddSat(uint8_t** t) { StepSegmentAddSat(t, 2, 1, 4, 11); }
void DrawIncSat(uint8_t** t) { StepSegmentIncSat(t, 2, 1, 4); }
void DrawDecSat(uint8_t** t) { StepSegmentDecSat(t, 2, 1, 4); }

// Every wrapper draws from row 1 to 4, so n is 3 and the pixels are two in column 2 and one in
// column 3.
TEST(StepSegmentFamily, AppliesEachMembersPixelOperation) {
  const std::vector<SegmentOperationCase> cases = {
      {"StepSegment", DrawStore, 0, 14},           {"StepSegmentXor", DrawXor, 0xF0, 0xFF},
      {"StepSegmentAddSat", DrawAddSat, 250, 255}, {"StepSegmentAddSat", DrawAddSat, 3, 14},
      {"StepSegmentIncSat", DrawIncSat, 255, 255}, {"StepSegmentIncSat", DrawIncSat, 9, 10},
      {"StepSegmentDecSat", DrawDecSat, 0, 0},     {"StepSegmentDecSat", DrawDecSat, 9, 8},
  };
  const PixelSet covered = {{2, 1}, {2, 2}, {3, 3}};
  for (const SegmentOperationCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " on " << int(c.before));
    GuardedBuffer buffer(8, 6);
    buffer.Fill(c.before);
    c.draw(buffer.Table());
    // At a saturation limit the value does not change, so no pixel differs from the background.
    EXPECT_EQ(buffer.PixelsOtherThan(c.before), c.before == c.after ? PixelSet{} : covered);
    // Skipped for unchanged values, because every pixel of the buffer would then equal the
    // expected result.
    if (c.before != c.after) {
      EXPECT_EQ(buffer.PixelsWith(c.after), covered);
    }
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

class StepSegmentProperties : public testing::Test {
 protected:
  // 40 columns make 39 chained segments; rows range from 0 to 63.
  static constexpr int32_t kWidth = 40, kHeight = 64;
  std::mt19937 rng{77};
  std::uniform_int_distribution<int32_t> row{0, kHeight - 1};
};

// Diagonal contact counts as touching. Equal pixels do not, so a pixel repeated in the path is
// reported as a break.
bool AreNeighbours(Pixel a, Pixel b) { return a != b && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// A curve drawn as chained segments is unbroken: walking the pixels in drawing
// order (column by column, each segment from its start row toward the next value),
// every pixel touches the next. The last value itself is never written.
TEST_F(StepSegmentProperties, ChainedSegmentsFormAnUnbrokenCurve) {
  for (int run = 0; run < 300; ++run) {
    std::vector<int32_t> v(kWidth);
    for (int32_t& value : v) value = row(rng);
    GuardedBuffer buffer(kWidth, kHeight);
    std::vector<Pixel> path;
    for (int32_t i = 0; i + 1 < kWidth; ++i) {
      // Neighbouring segments share a column, so each is also drawn alone to find out which pixels
      // are its own.
      GuardedBuffer segment(kWidth, kHeight);
      StepSegment(segment.Table(), i, v[i], v[i + 1], 14);
      StepSegment(buffer.Table(), i, v[i], v[i + 1], 14);
      // Order the segment's pixels from its start row toward its target row.
      const PixelSet covered = segment.PixelsWith(14);
      std::vector<Pixel> pixels(covered.begin(), covered.end());
      // The set has lost the drawing order. A segment has one pixel per row, so sorting by row,
      // downwards for a falling segment, restores it.
      std::sort(pixels.begin(), pixels.end(),
                [&](Pixel a, Pixel b) { return v[i + 1] >= v[i] ? a.y < b.y : a.y > b.y; });
      // The target row is left out, so a distance of 5 gives 5 pixels; the max covers equal rows.
      ASSERT_EQ(pixels.size(), size_t(std::max(1, std::abs(v[i + 1] - v[i]))));
      ASSERT_EQ(pixels.front(), (Pixel{i, v[i]}));
      path.insert(path.end(), pixels.begin(), pixels.end());
      ASSERT_TRUE(segment.GuardIntact());
    }
    for (size_t k = 0; k + 1 < path.size(); ++k)
      ASSERT_TRUE(AreNeighbours(path[k], path[k + 1])) << "break after pixel " << k;
    // Only the last segment reaches this column, and it stops one row short of its target.
    ASSERT_EQ(buffer.At(kWidth - 1, v[kWidth - 1]), 0) << "the final point is never written";
    ASSERT_TRUE(buffer.GuardIntact());
  }
}

TEST_F(StepSegmentProperties, MembersCoverTheSamePixelsAndXorTwiceRestores) {
  // Ends at kWidth - 2 because a segment may also write column x + 1.
  std::uniform_int_distribution<int32_t> column(0, kWidth - 2);
  for (int run = 0; run < 3000; ++run) {
    const int32_t x = column(rng), y0 = row(rng), y1 = row(rng);
    SCOPED_TRACE(testing::Message() << x << ", " << y0 << " -> " << y1);
    GuardedBuffer stored(kWidth, kHeight), incremented(kWidth, kHeight), added(kWidth, kHeight),
        decremented(kWidth, kHeight), xored(kWidth, kHeight);
    // Starts at 9 so that one decrement gives 8, clear of the limit at 0.
    decremented.Fill(9);
    StepSegment(stored.Table(), x, y0, y1, 1);
    StepSegmentIncSat(incremented.Table(), x, y0, y1);
    StepSegmentAddSat(added.Table(), x, y0, y1, 3);
    StepSegmentDecSat(decremented.Table(), x, y0, y1);
    xored.Randomize(rng);
    const std::vector<uint8_t> before = xored.Pixels();
    StepSegmentXor(xored.Table(), x, y0, y1, 0x5A);
    const PixelSet covered = stored.PixelsOtherThan(0);
    // A pixel visited twice would hold 2 here, so this also proves that each is incremented once.
    ASSERT_EQ(incremented.PixelsWith(1), covered);
    ASSERT_EQ(incremented.PixelsOtherThan(0), covered);
    ASSERT_EQ(added.PixelsOtherThan(0), covered);
    ASSERT_EQ(decremented.PixelsWith(8), covered);
    ASSERT_EQ(decremented.PixelsOtherThan(9), covered);
    const std::vector<uint8_t> after = xored.Pixels();
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    // XOR with a non-zero value changes every pixel it visits once, whatever the random content; a
    // second visit would undo the change and lower the count.
    ASSERT_EQ(changed, covered.size());
    StepSegmentXor(xored.Table(), x, y0, y1, 0x5A);
    ASSERT_EQ(xored.Pixels(), before);
    for (const GuardedBuffer* b : {&stored, &incremented, &added, &decremented, &xored}) ASSERT_TRUE(b->GuardIntact());
  }
}

}  // namespace
