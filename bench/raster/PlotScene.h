// The program's drawing of one run, as data: a 600 x 400 plot with its frame, a
// waveform-like curve and its sampling markers. Shared by the raster drawing and
// the cairo drawing so both draw the same picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct PlotScene {
  static constexpr int32_t kWidth = 600, kHeight = 400;
  static constexpr int32_t kMarkers = 41;

  // Row of the curve at every column: 200 + 50 * value, truncated.
  std::array<int32_t, kWidth> curveRows;
  // Column and row of every marker: x = 100, 110, ..., 500.
  std::array<int32_t, kMarkers> markerColumns, markerRows;
  // Grid line positions, as the grid primitive places them.
  std::vector<int32_t> fineColumns, coarseColumns, gridRows;

  static PlotScene Make();
};
