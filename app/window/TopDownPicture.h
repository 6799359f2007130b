#pragma once
// The detection window's picture drawn with y counted from the top, as it is
// laid out; the buffer's rows count from the bottom.

#include <cstdint>

#include "app/window/DetectionPicture.h"
#include "raster/Raster.h"

class TTopDown {
 public:
  explicit TTopDown(std::uint8_t* const* table) : table_(table) {}
  std::uint8_t* const* Table() const { return table_; }
  static int Row(int y) { return detection_picture::kHeight - 1 - y; }
  void Fill(int x1, int y1, int x2, int y2, int colour) const {
    for (int y = y1; y <= y2; ++y) HLine(table_, x1, Row(y), x2, colour);
  }
  void HLineAt(int x1, int y, int x2, int colour) const { HLine(table_, x1, Row(y), x2, colour); }
  void VLineAt(int x, int y1, int y2, int colour) const { VLine(table_, x, Row(y2), Row(y1), colour); }

 private:
  std::uint8_t* const* table_;
};
