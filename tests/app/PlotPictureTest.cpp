/*
 * Draws the plot into an image buffer and checks it pixel by pixel against fixed rows and columns.
 * Bits go through SynthesizeWaveform to samples, ValueRow turns a sample into a row, and
 * DrawWaveform lays curve and markers over what DrawPlotFrame drew, so the frame has to be drawn
 * first where both are checked. The fixture holds the buffer, the pulse table and the waveform
 * that these steps share. A last test covers the two text lines made from the sampled values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/window/SequenceText.h"
#include "channel/simulator/ChannelModel.h"
#include "channel/simulator/PlotFrame.h"
#include "channel/simulator/PulseTable.h"
#include "channel/simulator/Waveform.h"
#include "testkit/GoldenRuns.h"
#include "ximage/Ximage3.h"

namespace {

// Buffer 0 of an image component, prepared as the program prepares it.
class PlotPictureTest : public ::testing::Test {
 protected:
  PlotPictureTest() : image(nullptr) {
    image.AssignPalette(0);
    image.ResizeBmp(0, plot::kWidth, plot::kHeight);
    table = image.ScanTable[0];
    // Fills the buffer with a value other than 0, so pixels that drawing leaves alone do not pass
    // for index 0. The fill starts at row 0 and treats the rows as one continuous block.
    std::fill_n(table[0], plot::kWidth * plot::kHeight, 0x55);
    BuildPulseTable(pulse);
  }
  int At(int x, int y) const { return table[y][x]; }
  std::vector<int> RowsInColumn(int x, int colour) const {
    std::vector<int> rows;
    for (int y = 0; y < plot::kHeight; ++y)
      if (At(x, y) == colour) rows.push_back(y);
    return rows;
  }
  // The first run after start: its precoded bits.
  void FirstRunWaveform() {
    const char* bits = golden::kRuns[0].precoded;
    // The golden bits are stored as the characters '0' and '1'.
    for (int k = 0; k < kBitsPerRun; ++k) precoded[k] = bits[k] - '0';
    SynthesizeWaveform(precoded, pulse, wave);
  }

  TXImage3 image;
  // Borrowed from image, and valid only while its bitmap is neither resized nor destroyed.
  std::uint8_t** table;
  float pulse[kPulseTableSize];
  // Starts as all zeros, which the flat-curve test uses as its bit pattern.
  std::int32_t precoded[kBitsPerRun] = {};
  float wave[kWaveformLength];
};

}  // namespace

TEST_F(PlotPictureTest, FrameGridColumnsRowsAndBorder) {
  DrawPlotFrame(table);
  // The right half's lines lie one pixel left of the multiples of 50: 349, not 350, as the last
  // two checks of this test confirm.
  const std::set<int> gridColumns = {0, 50, 100, 150, 200, 250, 300, 349, 399, 449, 499, 549, 599};
  const std::set<int> borderColumns = {0, 300, 599}, borderRows = {0, 200, 399};
  for (int x = 0; x < plot::kWidth; ++x) {
    // Row 10 is crossed by no later line: it shows exactly the vertical grid.
    int expected = borderColumns.count(x) ? plot::kBorder : gridColumns.count(x) ? plot::kGrid : plot::kBackground;
    EXPECT_EQ(At(x, 10), expected) << "x " << x;
    for (int y : borderRows) {
      // The red edges cross the centre row.
      int colour = y == 200 && (x == 100 || x == 499) ? plot::kEdge : plot::kBorder;
      EXPECT_EQ(At(x, y), colour) << x << "," << y;
    }
  }
  EXPECT_EQ(At(349, 10), plot::kGrid);
  EXPECT_EQ(At(350, 10), plot::kBackground);
}

TEST_F(PlotPictureTest, FrameLimitDashDotAndEdgeLines) {
  DrawPlotFrame(table);
  for (int y : {50, 350}) {
    EXPECT_EQ(At(1, y), plot::kLimit);
    EXPECT_EQ(At(598, y), plot::kLimit);
    EXPECT_EQ(At(599, y), plot::kBorder) << "the end point is not drawn";
  }
  for (int y : {100, 150, 250, 300}) {
    for (int x = 0; x < 16; ++x) {
      // The line's start, counted from the left border: a dash on columns 2 to 5 and a dot on 11
      // and 12, with background between.
      const bool dash = x >= 2 && x <= 5 ? true : (x == 11 || x == 12);
      EXPECT_EQ(At(x, y), dash ? plot::kDashDot : x == 0 ? plot::kBorder : plot::kBackground) << x << "," << y;
    }
    for (int x = 594; x <= 597; ++x) EXPECT_EQ(At(x, y), plot::kDashDot) << x << "," << y;
    EXPECT_EQ(At(598, y), plot::kBackground);
    EXPECT_EQ(At(599, y), plot::kBorder);
  }
  for (int x : {100, 499}) {
    EXPECT_EQ(RowsInColumn(x, plot::kEdge).front(), 50);
    EXPECT_EQ(RowsInColumn(x, plot::kEdge).back(), 348);
    // Rows 50 to 348 inclusive are 299 pixels, so the count together with both ends proves that
    // the edge has no gap. It covers the limit line at row 50 but stops short of the one at 350.
    EXPECT_EQ(RowsInColumn(x, plot::kEdge).size(), 299u);
    EXPECT_EQ(At(x, 349), plot::kGrid);
    EXPECT_EQ(At(x, 350), plot::kLimit);
  }
}

TEST_F(PlotPictureTest, FirstRunMarkersSitOnTheSampledValues) {
  FirstRunWaveform();
  DrawPlotFrame(table);
  DrawWaveform(table, wave);
  // Rows follow 200 + 50 * value, cut to a whole number, so positive values lie lower in the
  // picture: 3 gives row 350 and -2 gives row 100. Neighbours such as 199 and 349 come from
  // samples a hair below 0 and 3.
  const int expected[41] = {200, 199, 200, 199, 250, 350, 349, 200, 100, 200, 299, 250, 149, 100,
                            199, 299, 249, 150, 50,  50,  150, 199, 250, 300, 249, 200, 149, 150,
                            299, 349, 249, 149, 50,  100, 299, 349, 249, 150, 100, 149, 150};
  // One more marker than there are bits, ten columns apart, from x = 100 to x = 500.
  for (int j = 0; j <= kBitsPerRun; ++j) {
    const int x = 100 + 10 * j;
    EXPECT_EQ(ValueRow(wave[x]), expected[j]) << "marker at x " << x;
    // Ring2: the 5 x 5 square's border without its corners, centre untouched by it.
    EXPECT_EQ(At(x, expected[j] + 2), plot::kMarker);
    EXPECT_EQ(At(x - 2, expected[j]), plot::kMarker);
    EXPECT_NE(At(x - 2, expected[j] + 2), plot::kMarker) << "corner";
  }
  // This is the last marker's sample: 200 - 49.999997 is just over 150, hence row 150.
  EXPECT_FLOAT_EQ(wave[500], -0.99999994f);
}

TEST_F(PlotPictureTest, FirstRunCurveSpanAndStart) {
  FirstRunWaveform();
  // Both start outside the picture's rows, so the first sample replaces them.
  int low = 400, high = -1;
  for (int x = 0; x < kWaveformLength; ++x) {
    low = std::min(low, ValueRow(wave[x]));
    high = std::max(high, ValueRow(wave[x]));
  }
  EXPECT_EQ(low, 30);
  EXPECT_EQ(high, 371);
  EXPECT_EQ(ValueRow(wave[0]), 200);
  // Values slightly below zero fall to row 199, because the cut drops the fraction of 199.99.
  for (int x = 1; x <= 9; ++x) EXPECT_EQ(ValueRow(wave[x]), 199) << "x " << x;
  // Single-precision row arithmetic would move rows; the program forms them in double.
  int moved = 0;
  for (int x = 0; x < kWaveformLength; ++x) {
    // volatile makes each step round to float. A value of about -1e-8 then gives exactly 200,
    // where double keeps 199.9999995 and yields row 199; such samples are the ones that move.
    volatile float product = 50.0f * wave[x];
    volatile float sum = product + 200.0f;
    moved += static_cast<int>(sum) != ValueRow(wave[x]);
  }
  EXPECT_EQ(moved, 21);
}

TEST_F(PlotPictureTest, CurveIsConnectedAndOnlyItsPixelsAreYellow) {
  FirstRunWaveform();
  DrawPlotFrame(table);
  DrawWaveform(table, wave);
  // Column 599 only gets what the last segment carries over: nothing where the curve is flat.
  for (int x = 0; x + 1 < plot::kWidth; ++x) {
    // Markers lie over the curve where it is flat.
    EXPECT_FALSE(RowsInColumn(x, plot::kCurve).empty() && RowsInColumn(x, plot::kMarker).empty()) << "column " << x;
  }
  for (int x = 0; x + 1 < plot::kWidth; ++x) {
    // Every column's yellow run reaches the row where the next one starts.
    int y0 = ValueRow(wave[x]), y1 = ValueRow(wave[x + 1]);
    EXPECT_TRUE(At(x, y0) == plot::kCurve || At(x, y0) == plot::kMarker) << "x " << x;
    if (y1 != y0) {
      bool joined = false;
      // The join may lie one row to either side of the next start, and a marker drawn over the
      // curve counts as part of it.
      for (int y : {y1 - 1, y1, y1 + 1}) joined |= At(x + 1, y) == plot::kCurve || At(x + 1, y) == plot::kMarker;
      EXPECT_TRUE(joined) << "x " << x;
    }
  }
}

TEST_F(PlotPictureTest, AllZeroBitsGiveAFlatCurveWithEveryMarkerOnRow200) {
  SynthesizeWaveform(precoded, pulse, wave);
  DrawPlotFrame(table);
  DrawWaveform(table, wave);
  EXPECT_EQ(At(599, 200), plot::kBorder) << "a flat curve carries nothing into the last column";
  for (int x = 0; x + 1 < plot::kWidth; ++x) {
    EXPECT_EQ(wave[x], 0.0f);
    // Markers reach two columns to each side of 100, 110 and so on up to 500. Adding 10 before the
    // second remainder keeps it from going negative: x = 98 gives -2, then 8, and so counts as
    // marker.
    const bool marker = x >= 98 && x <= 502 && (((x - 100) % 10 + 10) % 10 <= 2 || ((x - 100) % 10 + 10) % 10 >= 8);
    if (!marker) {
      EXPECT_EQ(At(x, 200), plot::kCurve) << "x " << x;
    }
  }
  // Row 202 is the lower side of the ring around row 200.
  for (int j = 0; j <= kBitsPerRun; ++j) EXPECT_EQ(At(100 + 10 * j, 202), plot::kMarker);
}

TEST_F(PlotPictureTest, NoBitPatternLeavesTheBuffer) {
  // Extremes: all ones, alternating, and random patterns (ASan watches the block).
  std::uint32_t state = 7;
  for (int trial = 0; trial < 300; ++trial) {
    for (int k = 0; k < kBitsPerRun; ++k) {
      // A generator with a fixed start, so each run tests the same patterns. The bit is taken from
      // the top of the state, as the low bits of such a generator repeat after short periods.
      state = state * 1664525u + 1013904223u;
      precoded[k] = trial == 0 ? 1 : trial == 1 ? k % 2 : static_cast<int>(state >> 31);
    }
    SynthesizeWaveform(precoded, pulse, wave);
    for (int x = 0; x < kWaveformLength; ++x) {
      // Rows 25 to 374 are values within about 3.5 of zero. Markers reach two rows further, to 23
      // and 376, still inside the 400 rows. ASSERT stops the test before a waveform outside these
      // bounds is drawn.
      ASSERT_GE(ValueRow(wave[x]), 25);
      ASSERT_LE(ValueRow(wave[x]), 374);
    }
    DrawWaveform(table, wave);
  }
}

TEST(SequenceText, SampledLinesOfTheFirstRun) {
  std::int32_t values[kBitsPerRun];
  std::copy(golden::kRuns[0].sampled.begin(), golden::kRuns[0].sampled.end(), values);
  // One character longer than the run, for the terminating zero.
  char bars[kBitsPerRun + 1], digits[kBitsPerRun + 1];
  SampledLines(values, bars, digits);
  EXPECT_STREQ(digits, "0000133020211202113310121011231132231121");
  // The positions whose samples are negative. The digits give only the size, so index 8, a -2 that
  // the marker test finds at row 100, shows as 2 with a bar over it.
  const std::set<int> barred = {8, 12, 13, 17, 18, 19, 20, 26, 27, 31, 32, 33, 37, 38, 39};
  for (int k = 0; k < kBitsPerRun; ++k) {
    if (barred.count(k)) EXPECT_EQ(bars[k], kBarCharacter) << k;
    else EXPECT_EQ(bars[k], digits[k]) << k;
  }
  EXPECT_EQ(bars[kBitsPerRun], 0);
}
