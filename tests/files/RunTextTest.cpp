/*
 * Checks the text forms of a run: the four labelled lines, the bit strings and the spaced sample
 * values. The first test compares a freshly simulated run with the stored golden one; the others
 * use small arrays written out here.
 */
#include <gtest/gtest.h>

#include "app/text/RunText.h"
#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/Run.h"
#include "testkit/GoldenRuns.h"

namespace {

TEST(RunText, TheFirstRunAsFourLabelledLines) {
  TPlotBuffer plot;
  TRunRecord run;
  TRunSeries().Next(run, plot.ScanTable());
  const golden::Run& known = golden::kRuns[0];
  std::string sampled;
  for (int value : known.sampled) {
    if (!sampled.empty()) sampled += ' ';
    sampled += std::to_string(value);
  }
  EXPECT_EQ(RunLines(run.rawBits, run.precodedBits, run.nrziBits, run.sampledValues),
            std::string("Raw Data: ") + known.raw + "\nPrecoder: " + known.precoded + "\nNRZI Encoder: " + known.nrzi +
                "\nSampled Data: " + sampled + "\n");
  // The expected samples above come from the golden table, so this literal start also guards the
  // table itself.
  EXPECT_TRUE(sampled.starts_with("0 0 0 0 1 3 3 0 -2 0 2 1 -1 -2")) << "as the four lines are pasted: " << sampled;
}

// Both kinds of bit arrays give one character a bit, in order; a value other than 0 is a 1.
TEST(RunText, BitsBecomeOneCharacterEach) {
  // The -1 and the 2 at the end must both come out as 1, as must the 255 below.
  const std::int32_t wide[] = {0, 1, 1, 0, 0, 0, 1, -1, 2};
  const std::uint8_t narrow[] = {1, 0, 0, 1, 1, 255, 0};
  EXPECT_EQ(BitText(wide), "011000111");
  EXPECT_EQ(BitText(narrow), "1001110");
  EXPECT_EQ(BitText(std::span<const std::uint8_t>()), "");
}

TEST(RunText, EveryValueOfTheRangeWithSingleSpacesAndNoneAtTheEnds) {
  std::int32_t values[kBitsPerRun] = {};
  const std::int32_t range[] = {-3, -2, -1, 0, 1, 2, 3};
  // The seven values repeat over the run: 39 % 7 = 4, so the last one is range[4] = 1.
  for (int k = 0; k < kBitsPerRun; ++k) values[k] = range[k % 7];
  const std::string text = SampledText(values);
  EXPECT_EQ(text.substr(0, 20), "-3 -2 -1 0 1 2 3 -3 ");
  EXPECT_EQ(text.back(), '1') << "values[39] = range[4]";
  EXPECT_EQ(text.find("  "), std::string::npos);
}

}  // namespace
