#pragma once
// A plot-sized indexed picture held in plain memory, laid out as the image
// component lays out its buffers: one block, rows kWidth bytes apart, entry y of
// the scanline table pointing at row y counted from the bottom. For drawing a
// run where there is no window.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "channel/simulator/PlotFrame.h"

class TPlotBuffer {
 public:
  TPlotBuffer() : pixels_(std::size_t{plot::kWidth} * plot::kHeight), table_(plot::kHeight) {
    for (int y = 0; y < plot::kHeight; ++y) table_[y] = pixels_.data() + std::size_t(y) * plot::kWidth;
  }
  // The table points into this object's own block: a copy would draw into the original.
  TPlotBuffer(const TPlotBuffer&) = delete;
  TPlotBuffer& operator=(const TPlotBuffer&) = delete;

  std::uint8_t* const* ScanTable() { return table_.data(); }
  // The colour index at column x of row y, rows counted from the bottom.
  std::uint8_t At(int x, int y) const { return table_[y][x]; }
  // The first byte of the block (the bottom row).
  const std::uint8_t* Data() const { return pixels_.data(); }

 private:
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t*> table_;
};
