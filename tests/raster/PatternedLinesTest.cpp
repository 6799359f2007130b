/*
 * Checks dashed lines in two ways: listed cases with their pixels and end state, and seeded random
 * lines compared with a reference or with the undashed routines. The 16-bit pattern and, for
 * DashLine, the 16-bit phase are variables that the call advances, so the tests look at them
 * afterwards as well as at the pixels. PatternBit says whether a position is drawn, and
 * RotatedRight gives the pattern a call must leave behind. ReferenceDashLine joins both with
 * ClosedFormPixel to predict a whole DashLine call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "GuardedBuffer.h"
#include "LineReference.h"
#include "raster/Raster.h"

namespace {

// Turns the word right so that the bit of the next unused position ends up at bit 0. For 0x183C
// and 19 positions n is 3: the right shift gives 0x0307, the low bits 100 move up to 0x8000, and
// the result is 0x8307. positions must not be negative, because n could then be a negative shift
// count.
uint16_t RotatedRight(uint16_t pattern, int32_t positions) {
  const int32_t n = positions % 16;
  // A whole turn returns early; otherwise the left shift by 16 would push bit 15 into the sign bit
  // of int. The cast drops what the shift moves above bit 15.
  return n == 0 ? pattern : uint16_t((pattern >> n) | (pattern << (16 - n)));
}

// Position 0 is the lowest bit, and positions wrap after 16, so position 18 reads bit 2.
bool PatternBit(uint16_t pattern, int32_t position) { return (pattern >> (position % 16)) & 1; }

// The plot's dash-dot lines: 0x183C from position 0 gives ..XXXX.....XX... per 16 pixels.
TEST(DashLine, DrawsTheProgramsDashDotLine) {
  GuardedBuffer buffer(600, 400);
  uint16_t pattern = 0x183C, phase = 0;
  DashLine(buffer.Table(), 0, 300, 599, 300, 8, pattern, phase);
  PixelSet expected;
  // The end point 599 is excluded, so the last pixel that can be set is at 598.
  for (int32_t x = 0; x <= 598; ++x) {
    // A horizontal line has no diagonal steps, so no position is skipped and the position equals
    // x.
    const int32_t p = x % 16;
    if (p == 2 || p == 3 || p == 4 || p == 5 || p == 11 || p == 12) expected.insert({x, 300});
  }
  EXPECT_EQ(buffer.PixelsWith(8), expected);
  // The check above finds the pixels of colour 8; this one also rules out stray pixels of another
  // colour.
  EXPECT_EQ(buffer.PixelsOtherThan(0), expected);
  // 599 positions are 37 whole turns and 7 more: 0x183C >> 7 is 0x0030, and the seven low bits
  // 0x3C move up to 0x7800.
  EXPECT_EQ(pattern, 0x7830);
  EXPECT_EQ(phase, 0);
  EXPECT_TRUE(buffer.GuardIntact());
}

// One call, and how it leaves the caller's pattern and phase.
struct DashCase {
  const char* name;
  int32_t x0, y0, x1, y1;
  // Values before the call; the test copies them because DashLine changes its arguments.
  uint16_t pattern, phase;
  PixelSet expected;
  uint16_t patternAfter, phaseAfter;
};

// Each diagonal step adds 0x6A0A (27146) to the phase, and a carry out of 16 bits skips one
// pattern position. In the carry case 0xA000 + 0x6A0A is 0x10A0A, so the second pixel uses
// position 2 instead of 1 and bit 2 of 0x0004 draws it. The next step gives 0x0A0A + 0x6A0A =
// 0x7414 without a carry. Three positions are used for two pixels, which turns 0x0004 into 0x8000.
TEST(DashLine, ConsumesPatternAndPhaseAsListed) {
  const std::vector<DashCase> cases = {
      {"45 degrees, 19 positions for 14 pixels",
       0,
       0,
       14,
       14,
       0x183C,
       0,
       // Pixel k uses position k + floor(27146 k / 65536): 0 1 2 4 5 7 8 9 11 12 14 15 16 18.
       {{2, 2}, {3, 3}, {4, 4}, {8, 8}, {9, 9}, {13, 13}},
       0x8307,
       0xCC8C},
      {"horizontal leaves the phase alone", 0, 0, 14, 0, 0x183C, 0, Union(Row(0, 2, 5), Row(0, 11, 12)),
       RotatedRight(0x183C, 14), 0},
      {"vertical leaves the phase alone", 3, 14, 3, 0, 0x0001, 0x1234, Column(3, 14, 14), RotatedRight(0x0001, 14),
       0x1234},
      {"one row change adds the phase step once", 0, 0, 100, 1, 0, 0, {}, 0, 0x6A0A},
      {"one column change adds the phase step once", 5, 0, 6, 100, 0, 0xFFFF, {}, 0, uint16_t(0xFFFF + 0x6A0A)},
      {"a phase carry skips one position", 0, 0, 2, 2, 0x0004, 0xA000, {{1, 1}}, 0x8000, 0x7414},
      {"same end points draw nothing", 4, 4, 4, 4, 0xFFFF, 0x4321, {}, 0xFFFF, 0x4321},
      {"leftwards starts the pattern at x0 and stops at x1 + 1",
       10,
       2,
       3,
       2,
       0x0003,
       0,
       {{10, 2}, {9, 2}},
       RotatedRight(0x0003, 7),
       0},
      {"pattern 0 draws nothing; eight row changes", 1, 1, 20, 9, 0, 0, {}, 0, 0x5050},
  };
  for (const DashCase& c : cases) {
    // Names the case in a failure message, since all cases share the checks below.
    SCOPED_TRACE(c.name);
    GuardedBuffer buffer(128, 128);
    uint16_t pattern = c.pattern, phase = c.phase;
    DashLine(buffer.Table(), c.x0, c.y0, c.x1, c.y1, 9, pattern, phase);
    EXPECT_EQ(buffer.PixelsOtherThan(0), c.expected);
    EXPECT_EQ(pattern, c.patternAfter);
    EXPECT_EQ(phase, c.phaseAfter);
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

TEST(DashHLineAndDashVLine, StartThePatternAtTheLowEnd) {
  // Both passes expect the same pixels and end patterns, so exchanging the ends must not change
  // where the pattern starts.
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "ends exchanged" : "ends in order");
    GuardedBuffer buffer(16, 16);
    // Bits 0 and 2 of 0x0005 give x = 3 and 5; bits 0 and 3 of 0x0009 give y = 4 and 7.
    uint16_t horizontal = 0x0005, vertical = 0x0009;
    DashHLine(buffer.Table(), reversed ? 10 : 3, 2, reversed ? 3 : 10, 7, horizontal);
    DashVLine(buffer.Table(), 12, reversed ? 14 : 4, reversed ? 4 : 14, 6, vertical);
    EXPECT_EQ(buffer.PixelsWith(7), PixelSet({{3, 2}, {5, 2}}));
    EXPECT_EQ(buffer.PixelsWith(6), PixelSet({{12, 4}, {12, 7}}));
    // Unlike DashLine, these two include both ends: 3 to 10 is 8 positions, 4 to 14 is 11.
    EXPECT_EQ(horizontal, RotatedRight(0x0005, 8));
    EXPECT_EQ(vertical, RotatedRight(0x0009, 11));
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

// One pattern variable runs through all the calls, so each expected value depends on the calls
// before it and their order matters.
TEST(DashHLineAndDashVLine, ConsumeOnePositionPerPixel) {
  GuardedBuffer buffer(20, 20);
  uint16_t pattern = 0xB00D;
  DashHLine(buffer.Table(), 0, 0, 15, 1, pattern);
  EXPECT_EQ(pattern, 0xB00D) << "16 positions are a whole turn";
  DashVLine(buffer.Table(), 19, 0, 15, 1, pattern);
  EXPECT_EQ(pattern, 0xB00D);
  DashHLine(buffer.Table(), 4, 9, 4, 2, pattern);
  EXPECT_EQ(pattern, RotatedRight(0xB00D, 1)) << "a single pixel consumes one position";
  EXPECT_EQ(buffer.At(4, 9), 2);
  // The previous call used up bit 0, so this single pixel is decided by the original bit 1.
  DashVLine(buffer.Table(), 6, 9, 9, 3, pattern);
  EXPECT_EQ(pattern, RotatedRight(0xB00D, 2));
  EXPECT_EQ(buffer.At(6, 9), 0) << "bit 1 of 0xB00D is clear";
  uint16_t empty = 0;
  // Twenty pixels are more than one turn, yet a pattern of 0 must stay 0 and draw nothing.
  DashHLine(buffer.Table(), 0, 12, 19, 4, empty);
  DashVLine(buffer.Table(), 0, 0, 19, 4, empty);
  EXPECT_EQ(empty, 0);
  EXPECT_TRUE(buffer.PixelsWith(4).empty());
  EXPECT_TRUE(buffer.GuardIntact());
}

// GoogleTest builds a new fixture for each test, so every test starts from the same seed and its
// random lines can be repeated.
class DashProperties : public testing::Test {
 protected:
  static constexpr int32_t kWidth = 40, kHeight = 36;
  std::mt19937 rng{4242};
  // The bounds are inclusive, hence the - 1 that keeps end points inside the buffer.
  std::uniform_int_distribution<int32_t> column{0, kWidth - 1}, row{0, kHeight - 1};
  uint16_t RandomWord() { return uint16_t(rng()); }
};

// With every pattern bit set, the patterned lines draw exactly their plain twins.
TEST_F(DashProperties, FullPatternDrawsThePlainLines) {
  for (int run = 0; run < 3000; ++run) {
    const int32_t x0 = column(rng), y0 = row(rng), x1 = column(rng), y1 = row(rng);
    SCOPED_TRACE(testing::Message() << x0 << ", " << y0 << " -> " << x1 << ", " << y1);
    GuardedBuffer dashed(kWidth, kHeight), plain(kWidth, kHeight);
    // The phase can be random because skipping a position makes no difference when all bits are
    // set.
    uint16_t pattern = 0xFFFF, phase = RandomWord();
    DashLine(dashed.Table(), x0, y0, x1, y1, 5, pattern, phase);
    Line(plain.Table(), x0, y0, x1, y1, 5);
    ASSERT_EQ(dashed.Pixels(), plain.Pixels());
    // Drawn over the earlier lines in both buffers, so the comparisons are cumulative; a new
    // colour per routine makes the new pixels show.
    DashHLine(dashed.Table(), x0, y0, x1, 6, pattern);
    HLine(plain.Table(), x0, y0, x1, 6);
    ASSERT_EQ(dashed.Pixels(), plain.Pixels());
    DashVLine(dashed.Table(), x0, y0, y1, 7, pattern);
    VLine(plain.Table(), x0, y0, y1, 7);
    ASSERT_EQ(dashed.Pixels(), plain.Pixels());
    // A word of all ones looks the same after any rotation.
    ASSERT_EQ(pattern, 0xFFFF);
    ASSERT_TRUE(dashed.GuardIntact());
  }
}

struct DashOutcome {
  PixelSet drawn;
  uint16_t pattern, phase;
};

// DashLine from the closed-form pixels: position k + (phase carries so far), a
// diagonal step being one where the minor coordinate moves to the next pixel.
DashOutcome ReferenceDashLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pattern, uint16_t phase) {
  DashOutcome out{{}, pattern, phase};
  const int32_t major = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // Counts pattern positions, not pixels; it runs ahead of k by one for each phase carry.
  int32_t position = 0;
  // Wider than 16 bits so that the carry can be seen before it is taken off.
  uint32_t phaseSum = phase;
  for (int32_t k = 0; k < major; ++k) {
    const Pixel here = ClosedFormPixel(x0, y0, x1, y1, k);
    // On the last pixel this asks for k = major, which ClosedFormPixel allows. The step toward the
    // excluded end point therefore counts for the phase too.
    const Pixel next = ClosedFormPixel(x0, y0, x1, y1, k + 1);
    if (PatternBit(pattern, position)) out.drawn.insert(here);
    ++position;
    // On 45 degrees every step is diagonal; on a flatter or steeper line only those where the
    // minor coordinate changes.
    if (here.x != next.x && here.y != next.y) {
      phaseSum += 0x6A0A;
      // One subtraction is enough: 0xFFFF + 0x6A0A is below 0x20000.
      if (phaseSum > 0xFFFF) {
        phaseSum -= 0x10000;
        ++position;
      }
    }
  }
  // With equal end points the loop does not run, so pattern and phase come back unchanged.
  out.pattern = RotatedRight(pattern, position);
  out.phase = uint16_t(phaseSum);
  return out;
}

TEST_F(DashProperties, DashLineMatchesTheReferenceForAnyPatternAndPhase) {
  for (int run = 0; run < 4000; ++run) {
    const int32_t x0 = column(rng), y0 = row(rng), x1 = column(rng), y1 = row(rng);
    // Kept apart from the working copies below, because the reference needs the values from before
    // the call.
    const uint16_t pattern0 = RandomWord(), phase0 = RandomWord();
    SCOPED_TRACE(testing::Message() << x0 << ", " << y0 << " -> " << x1 << ", " << y1 << " pattern " << pattern0
                                    << " phase " << phase0);
    GuardedBuffer buffer(kWidth, kHeight);
    uint16_t pattern = pattern0, phase = phase0;
    DashLine(buffer.Table(), x0, y0, x1, y1, 3, pattern, phase);
    const DashOutcome expected = ReferenceDashLine(x0, y0, x1, y1, pattern0, phase0);
    ASSERT_EQ(buffer.PixelsOtherThan(0), expected.drawn);
    ASSERT_EQ(pattern, expected.pattern);
    ASSERT_EQ(phase, expected.phase);
    ASSERT_TRUE(buffer.GuardIntact());
  }
}

// Gaps are transparent and the pattern is consumed from the low end, whatever
// the order of the ends.
TEST_F(DashProperties, DashHLineAndDashVLineFollowTheirPattern) {
  for (int run = 0; run < 3000; ++run) {
    const int32_t x = column(rng), y = row(rng), xOther = column(rng), yOther = row(rng);
    const uint16_t pattern0 = RandomWord();
    GuardedBuffer buffer(kWidth, kHeight);
    // The background is 1 and not 0, so a gap written as 0 would show up as a changed pixel.
    buffer.Fill(1);
    uint16_t pattern = pattern0;
    DashHLine(buffer.Table(), x, y, xOther, 2, pattern);
    // Both ends belong to the line, hence the + 1; equal ends give one pixel.
    const int32_t left = std::min(x, xOther), count = std::abs(xOther - x) + 1;
    PixelSet expected;
    for (int32_t k = 0; k < count; ++k)
      if (PatternBit(pattern0, k)) expected.insert({left + k, y});
    ASSERT_EQ(buffer.PixelsOtherThan(1), expected);
    ASSERT_EQ(pattern, RotatedRight(pattern0, count));

    GuardedBuffer columnBuffer(kWidth, kHeight);
    columnBuffer.Fill(1);
    // The horizontal call has rotated the pattern, so the vertical one starts again from the
    // original word.
    pattern = pattern0;
    DashVLine(columnBuffer.Table(), x, y, yOther, 2, pattern);
    const int32_t bottom = std::min(y, yOther), rows = std::abs(yOther - y) + 1;
    expected.clear();
    for (int32_t k = 0; k < rows; ++k)
      if (PatternBit(pattern0, k)) expected.insert({x, bottom + k});
    ASSERT_EQ(columnBuffer.PixelsOtherThan(1), expected);
    ASSERT_EQ(pattern, RotatedRight(pattern0, rows));
    ASSERT_TRUE(buffer.GuardIntact() && columnBuffer.GuardIntact());
  }
}

#ifndef NDEBUG
// Compiled only without NDEBUG, since assert does nothing when NDEBUG is defined. The x delta of
// 65536 is the first value outside the limit, and the empty expression accepts any message.
TEST(DashLineDeathTest, AssertsDeltasBelow65536) {
  GuardedBuffer buffer(8, 4);
  uint16_t pattern = 0xFFFF, phase = 0;
  EXPECT_DEATH(DashLine(buffer.Table(), 0, 0, 65536, 1, 1, pattern, phase), "");
}
#endif

}  // namespace
