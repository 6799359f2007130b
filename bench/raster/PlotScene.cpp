#include "PlotScene.h"

#include <cstddef>

#include "app/PulseTable.h"
#include "app/RandomBits.h"
#include "raster/Raster.h"

namespace {

// The program's first run: its generator after the start-up draw, the channel
// model and the waveform synthesis.
std::array<float, kWaveformLength> FirstRunWaveform() {
  TLinearCongruential generator;
  generator.Next();  // the start-up draw
  std::int32_t raw[kBitsPerRun], precoded[kBitsPerRun], sampled[kBitsPerRun], nrzi[kBitsPerRun];
  for (std::int32_t& bit : raw) bit = generator.Next() % 2;
  EncodeChannel(raw, precoded, sampled, nrzi);
  std::vector<float> pulse(kPulseTableSize);
  BuildPulseTable(pulse.data());
  std::array<float, kWaveformLength> waveform;
  SynthesizeWaveform(precoded, pulse.data(), waveform.data());
  return waveform;
}

// The lines of a grid, read back from the grid primitive itself: a column (row)
// belongs to a vertical (horizontal) line when all of its pixels are set.
struct GridLines {
  std::vector<int32_t> columns, rows;
};

GridLines ProbeGrid(int32_t nVertical, int32_t nHorizontal) {
  constexpr int32_t w = PlotScene::kWidth, h = PlotScene::kHeight;
  std::vector<uint8_t> pixels(std::size_t(w) * h);
  std::vector<uint8_t*> table(h);
  for (int32_t y = 0; y < h; ++y) table[y] = pixels.data() + std::size_t(y) * w;
  DrawGrid(table.data(), h, w, nVertical, nHorizontal, 1);
  GridLines lines;
  for (int32_t x = 0; x < w; ++x) {
    bool full = true;
    for (int32_t y = 0; y < h && full; ++y) full = table[y][x] != 0;
    if (full) lines.columns.push_back(x);
  }
  for (int32_t y = 0; y < h; ++y) {
    bool full = true;
    for (int32_t x = 0; x < w && full; ++x) full = table[y][x] != 0;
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
