// Step segments: the vertical joins of a curve with one value per column.
//
// A segment of n = |y1 - y0| rows keeps its first floor(n / 2) + 1 pixels in column
// x and moves the rest to column x + 1, so chained segments form an unbroken
// 8-connected curve. A 16-bit counter loaded with that half count switches the
// column when it runs out: no division or multiplication per segment.
#include <cassert>

#include "raster/PixelOps.h"
#include "raster/Raster.h"

using namespace raster_detail;

namespace {

// The half count as the 16-bit counter holds it.
uint16_t HalfCount(int32_t length) {
  const int32_t half = (length >> 1) + 1;
  assert(half <= 0xFFFF && "step segment too long for its 16-bit half count");
  return uint16_t(half);
}

// Walks by the stride from the first pixel: one table read for the whole segment.
template <int S, class Op>
void WalkByStride(uint8_t* const* table, int32_t x, int32_t y0, int32_t length, Op op) {
  const ptrdiff_t step = S * Stride(table);
  uint8_t* p = table[y0] + x;
  uint16_t untilNextColumn = HalfCount(length);
  for (;;) {
    op(*p);
    if (--length == 0) break;
    if (--untilNextColumn == 0) ++p;
    p += step;
  }
}

// Reads every row's pointer from the table and adds the current column.
template <int S, class Op>
void WalkByRows(uint8_t* const* table, int32_t x, int32_t y0, int32_t length, Op op) {
  uint16_t untilNextColumn = HalfCount(length);
  for (int32_t y = y0; length > 0; --length, y += S) {
    op(table[y][x]);
    if (--untilNextColumn == 0) ++x;
  }
}

enum class Walk { ByStride, ByRows };

template <Walk W, int S, class Op>
void WalkSegment(uint8_t* const* table, int32_t x, int32_t y0, int32_t length, Op op) {
  if constexpr (W == Walk::ByStride)
    WalkByStride<S>(table, x, y0, length, op);
  else
    WalkByRows<S>(table, x, y0, length, op);
}

template <Walk W, class Op>
void DrawSegment(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1, Op op) {
  assert(x >= 0 && y0 >= 0 && y1 >= 0);
  if (y0 == y1) {
    op(table[y0][x]);
  } else if (y1 > y0) {
    WalkSegment<W, 1>(table, x, y0, y1 - y0, op);
  } else {
    WalkSegment<W, -1>(table, x, y0, y0 - y1, op);
  }
}

}  // namespace

void StepSegment(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1, int32_t colour) {
  DrawSegment<Walk::ByStride>(table, x, y0, y1, StorePixel{ColourByte(colour)});
}

void StepSegmentXor(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1, int32_t colour) {
  DrawSegment<Walk::ByStride>(table, x, y0, y1, XorPixel{ColourByte(colour)});
}

void StepSegmentAddSat(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1, int32_t colour) {
  DrawSegment<Walk::ByStride>(table, x, y0, y1, AddSatPixel{ColourByte(colour)});
}

void StepSegmentIncSat(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1) {
  DrawSegment<Walk::ByRows>(table, x, y0, y1, IncSatPixel{});
}

void StepSegmentDecSat(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1) {
  DrawSegment<Walk::ByRows>(table, x, y0, y1, DecSatPixel{});
}
