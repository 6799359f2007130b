// The program's picture of its first run, as data: the waveform the program
// computes, the rows its curve and markers land on, and where its grids fall.
// The program's own functions draw the waveform onto the raster buffer; cairo
// strokes the same picture from the waveform and the grid positions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "channel/simulator/ChannelModel.h"
#include "channel/simulator/PlotFrame.h"
#include "channel/simulator/Waveform.h"

struct PlotScene {
  static constexpr int32_t kWidth = plot::kWidth, kHeight = plot::kHeight;
  static constexpr int32_t kMarkers = kBitsPerRun + 1;

  // The waveform of the first run after start-up, one value per column.
  std::array<float, kWaveformLength> waveform;
  // Row of the curve at every column (ValueRow of the waveform).
  std::array<int32_t, kWidth> curveRows;
  // Column and row of every marker: x = 100, 110, ..., 500.
  std::array<int32_t, kMarkers> markerColumns, markerRows;
  // Where the frame's fine and coarse grids put their lines.
  std::vector<int32_t> fineColumns, coarseColumns, gridRows;

  static PlotScene Make();
};
