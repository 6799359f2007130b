#pragma once
// The runs every start of the program shows, from the simulator's own series:
// what tests and benchmarks read back through a channel.

#include <vector>

#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/Run.h"

// Runs 1 ... count.
inline std::vector<TRunRecord> SeriesRuns(int count) {
  TRunSeries series;
  TPlotBuffer plot;
  std::vector<TRunRecord> runs(static_cast<std::size_t>(count));
  for (TRunRecord& run : runs) series.Next(run, plot.ScanTable());
  return runs;
}

inline TRunRecord FirstSeriesRun() { return SeriesRuns(1).front(); }
