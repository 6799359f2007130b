#include "app/RunText.h"

#include <gtest/gtest.h>

#include "app/PlotBuffer.h"
#include "app/Run.h"

namespace {

TEST(RunText, TheFirstRunAsFourLabelledLines) {
  TPlotBuffer plot;
  TRunRecord run;
  TRunSeries().Next(run, plot.ScanTable());
  EXPECT_EQ(RunLines(run.rawBits, run.precodedBits, run.nrziBits, run.sampledValues),
            "Raw Data: 0000111000011000111110101011011110011101\n"
            "Precoder: 0000111011110111100000101001111001111010\n"
            "NRZI Encoder: 0000100110001100010000111101000101000111\n"
            "Sampled Data: 0 0 0 0 1 3 3 0 -2 0 2 1 -1 -2 0 2 1 -1 -3 -3 -1 0 1 2 1 0 -1 -1 2 3 1 -1 -3 -2 2 3 1 -1 "
            "-2 -1\n");
}

TEST(RunText, EveryValueOfTheRangeWithSingleSpacesAndNoneAtTheEnds) {
  std::int32_t values[kBitsPerRun] = {};
  const std::int32_t range[] = {-3, -2, -1, 0, 1, 2, 3};
  for (int k = 0; k < kBitsPerRun; ++k) values[k] = range[k % 7];
  const std::string text = SampledText(values);
  EXPECT_EQ(text.substr(0, 20), "-3 -2 -1 0 1 2 3 -3 ");
  EXPECT_EQ(text.back(), '1') << "values[39] = range[4]";
  EXPECT_EQ(text.find("  "), std::string::npos);
}

}  // namespace
