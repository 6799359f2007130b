// Whole-buffer fills, horizontal and vertical runs, and the evenly spaced grid.
#include <cassert>
#include <cstring>

#include "raster/PixelOps.h"
#include "raster/Raster.h"

using namespace raster_detail;

namespace {

// Stores `count` four-byte words of four equal bytes at ascending addresses. Such a
// run of words is a run of 4 * count equal bytes, which memset stores with the
// widest stores the machine has.
void StoreWords(uint8_t* p, uint32_t count, uint8_t byte) {
  std::memset(p, byte, 4 * size_t(count));
}

// The pixel memory is one block starting at entry 0; a size that is not a
// multiple of 4 leaves its last (width * height mod 4) bytes alone.
void FillWords(uint8_t* const* table, int32_t width, int32_t height, uint8_t colour) {
  assert(width >= 0 && height >= 0);
  const uint32_t count = uint32_t(width) * uint32_t(height) / 4;
  StoreWords(table[0], count, colour);
}

// Positions of a grid's lines come from an accumulated single-precision sum,
// rounded half up; so 13 lines over 600 columns put the eighth at 349, not 350.
template <class DrawAt>
void ForEachGridPosition(int32_t extent, int32_t count, DrawAt drawAt) {
  assert(count >= 2 && extent >= 2);
  const float step = float(double(extent - 1) / double(count - 1));
  for (float p = 0.0f; double(extent) > double(p); p += step) {
    const int32_t position = int32_t(double(p) + 0.5);
    assert(position < extent && "grid position reached the extent");
    drawAt(position);
  }
}

}  // namespace

void ClearBmp(uint8_t* const* table, int32_t width, int32_t height) {
  FillWords(table, width, height, 0);
}

void FillBmp(uint8_t* const* table, int32_t width, int32_t height, int32_t colour) {
  FillWords(table, width, height, ColourByte(colour));
}

void HLine(uint8_t* const* table, int32_t x1, int32_t y, int32_t x2, int32_t colour) {
  const int32_t left = x1 < x2 ? x1 : x2;
  const int32_t count = (x1 < x2 ? x2 - x1 : x1 - x2) + 1;
  assert(left >= 0 && y >= 0);
  uint8_t* p = table[y] + left;
  const uint8_t c = ColourByte(colour);
  for (int32_t k = 0; k < count; ++k) p[k] = c;
}

void VLine(uint8_t* const* table, int32_t x, int32_t y1, int32_t y2, int32_t colour) {
  const int32_t bottom = y1 < y2 ? y1 : y2;
  int32_t count = (y1 < y2 ? y2 - y1 : y1 - y2) + 1;
  assert(x >= 0 && bottom >= 0);
  const ptrdiff_t stride = Stride(table);
  uint8_t* p = table[bottom] + x;
  const uint8_t c = ColourByte(colour);
  for (;;) {
    *p = c;
    if (--count == 0) break;
    p += stride;
  }
}

void DrawGrid(uint8_t* const* table, int32_t height, int32_t width, int32_t nVertical,
              int32_t nHorizontal, int32_t colour) {
  ForEachGridPosition(height, nHorizontal,
                      [&](int32_t y) { HLine(table, 0, y, width - 1, colour); });
  ForEachGridPosition(width, nVertical, [&](int32_t x) { VLine(table, x, 0, height - 1, colour); });
}
