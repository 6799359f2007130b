/*
 * Checks that a run series is reproducible: its first run matches the golden bits, skipping runs
 * equals taking them, and a reused plot keeps nothing of an earlier run. Each test lets a series
 * write a record and draw through a plot buffer's scan table, then compares bytes, pixels or
 * sampled rows. A series advances with each run taken, so two series agree only when they stand at
 * the same run number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/Run.h"
#include "testkit/GoldenRuns.h"

namespace {

std::string Bits(const std::int32_t* values) {
  std::string text;
  for (int k = 0; k < kBitsPerRun; ++k) text += std::to_string(values[k]);
  return text;
}

bool SamePlot(const TPlotBuffer& a, const TPlotBuffer& b) {
  return std::memcmp(a.Data(), b.Data(), std::size_t{plot::kWidth} * plot::kHeight) == 0;
}

bool SameRecord(const TRunRecord& a, const TRunRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(RunSeries, TheFirstRunIsThatOfTheFirstPressAfterStartUp) {
  TPlotBuffer buffer;
  TRunRecord run;
  TRunSeries().Next(run, buffer.ScanTable());
  EXPECT_EQ(Bits(run.rawBits), golden::kRuns[0].raw);
  EXPECT_EQ(Bits(run.precodedBits), golden::kRuns[0].precoded);
  // The plot holds the frame and, over it, the run's markers (row 202 is a ring's top edge).
  EXPECT_EQ(buffer.At(0, 0), plot::kBorder);
  EXPECT_EQ(buffer.At(100, 202), plot::kMarker) << "the first sample, 0, is plotted at row 200";
  EXPECT_EQ(buffer.At(150, 352), plot::kMarker) << "the sixth sample, 3, is plotted on the +3 line at row 350";
}

TEST(RunSeries, SkippingRunsLandsWhereTakingThemWould) {
  TRunSeries taken, skipped;
  TPlotBuffer takenPlot, skippedPlot;
  TRunRecord takenRun, skippedRun;
  for (int run = 0; run < 5; ++run) taken.Next(takenRun, takenPlot.ScanTable());
  skipped.Skip(4);
  // Both series now deliver their fifth run. The taken plot has been drawn on five times and the
  // skipped one once, so equal plots also need every run to clear the last.
  skipped.Next(skippedRun, skippedPlot.ScanTable());
  EXPECT_TRUE(SameRecord(takenRun, skippedRun));
  EXPECT_TRUE(SamePlot(takenPlot, skippedPlot));
}

TEST(RunSeries, ARunLeavesNothingOfTheRunBefore) {
  TRunSeries reused, fresh;
  TPlotBuffer reusedPlot, freshPlot;
  TRunRecord run;
  reused.Next(run, reusedPlot.ScanTable());
  reused.Next(run, reusedPlot.ScanTable());
  // Skipping one run brings the fresh series to run 2, the run that reusedPlot shows last.
  fresh.Skip(1);
  fresh.Next(run, freshPlot.ScanTable());
  EXPECT_TRUE(SamePlot(reusedPlot, freshPlot));
}

TEST(RunSeries, TheWaveformOfEachRunComesFromItsOwnPrecodedBits) {
  // Every run's marker at a sampling instant stands on that run's sampled value
  // (or one row below it: the residue of the pulse is truncated, not rounded).
  TRunSeries series;
  TPlotBuffer buffer;
  TRunRecord run;
  for (int number = 1; number <= 20; ++number) {
    series.Next(run, buffer.ScanTable());
    for (int k = 0; k < kBitsPerRun; ++k) {
      const int row = ValueRow(run.waveform[kFirstSampleColumn + kSamplesPerBit * k]);
      // Row 200 is the zero line and one unit is 50 rows, so a sampled value of 3 must land on row
      // 350 or 349.
      const int exact = 200 + 50 * run.sampledValues[k];
      EXPECT_TRUE(row == exact || row == exact - 1) << "run " << number << ", bit " << k << ", row " << row;
    }
  }
}
