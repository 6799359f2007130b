#include "PlotScene.h"

#include <algorithm>
#include <iterator>

#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/Run.h"
#include "raster/Raster.h"

namespace {

// The program's first run, replayed without its window.
std::array<float, kWaveformLength> FirstRunWaveform() {
  TPlotBuffer buffer;
  TRunRecord run;
  TRunSeries().Next(run, buffer.ScanTable());
  std::array<float, kWaveformLength> waveform;
  std::copy(std::begin(run.waveform), std::end(run.waveform), waveform.begin());
  return waveform;
}

// The lines of a grid, read back from the grid primitive itself: a column (row)
// belongs to a vertical (horizontal) line when all of its pixels are set.
struct GridLines {
  std::vector<int32_t> columns, rows;
};

GridLines ProbeGrid(int32_t nVertical, int32_t nHorizontal) {
  constexpr int32_t w = PlotScene::kWidth, h = PlotScene::kHeight;
  TPlotBuffer buffer;
  DrawGrid(buffer.ScanTable(), h, w, nVertical, nHorizontal, 1);
  GridLines lines;
  for (int32_t x = 0; x < w; ++x) {
    bool full = true;
    for (int32_t y = 0; y < h && full; ++y) full = buffer.At(x, y) != 0;
    if (full) lines.columns.push_back(x);
  }
  for (int32_t y = 0; y < h; ++y) {
    bool full = true;
    for (int32_t x = 0; x < w && full; ++x) full = buffer.At(x, y) != 0;
    if (full) lines.rows.push_back(y);
  }
  return lines;
}

}  // namespace

PlotScene PlotScene::Make() {
  PlotScene scene;
  scene.waveform = FirstRunWaveform();
  for (int32_t x = 0; x < kWidth; ++x) scene.curveRows[x] = ValueRow(scene.waveform[x]);
  for (int32_t j = 0; j < kMarkers; ++j) {
    scene.markerColumns[j] = kFirstSampleColumn + kSamplesPerBit * j;
    scene.markerRows[j] = scene.curveRows[scene.markerColumns[j]];
  }
  // The frame draws a 13 x 3 and a 3 x 3 grid; both share their rows.
  const GridLines fine = ProbeGrid(13, 3), coarse = ProbeGrid(3, 3);
  scene.fineColumns = fine.columns;
  scene.coarseColumns = coarse.columns;
  scene.gridRows = fine.rows;
  return scene;
}
