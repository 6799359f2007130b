// The line family: one 16.16 fixed-point stepping scheme, seven pixel operations.
//
// A line takes one pixel per unit step along its major axis, starting at the start
// point and stopping one step short of the end point. The fraction accumulator
// starts at one half in every direction, so drawing a line backwards covers the
// point reflection of the forward pixels. Each sign combination gets its own loop
// (template arguments), so no loop tests the direction per pixel.
#include <cassert>

#include "raster/LineStepping.h"
#include "raster/PixelOps.h"
#include "raster/Raster.h"

using namespace raster_detail;

namespace {

// A plotter applies a pixel operation at (x, y). Rows is what it needs of the
// table to reach a pixel's row, fetched once per row.
template <class Op>
struct SinglePixel {
  Op op;
  using Rows = uint8_t*;
  static Rows RowsAt(uint8_t* const* table, int32_t y) { return table[y]; }
  static void Advance(Rows& rows, ptrdiff_t delta) { rows += delta; }
  void Plot(Rows rows, int32_t x) const { op(rows[x]); }
};

// The 2 x 2 block whose lower-left pixel is the line pixel, whatever the direction.
struct BlockPixel {
  uint8_t colour;
  struct Rows {
    uint8_t* low;
    uint8_t* high;
  };
  static Rows RowsAt(uint8_t* const* table, int32_t y) { return {table[y], table[y + 1]}; }
  static void Advance(Rows& rows, ptrdiff_t delta) {
    rows.low += delta;
    rows.high += delta;
  }
  void Plot(Rows rows, int32_t x) const {
    rows.low[x] = colour;
    rows.low[x + 1] = colour;
    rows.high[x] = colour;
    rows.high[x + 1] = colour;
  }
};

template <int SY, class Plotter>
void Vertical(uint8_t* const* table, int32_t x, int32_t y, int32_t count, Plotter plotter) {
  const ptrdiff_t step = SY * Stride(table);
  auto rows = plotter.RowsAt(table, y);
  for (;;) {
    plotter.Plot(rows, x);
    if (--count == 0) break;
    plotter.Advance(rows, step);
  }
}

template <int SX, class Plotter>
void Horizontal(uint8_t* const* table, int32_t x, int32_t y, int32_t count, Plotter plotter) {
  const auto rows = plotter.RowsAt(table, y);
  for (int32_t k = 0; k < count; ++k, x += SX) plotter.Plot(rows, x);
}

template <int SX, int SY, class Plotter>
void Diagonal(uint8_t* const* table, int32_t x, int32_t y, int32_t count, Plotter plotter) {
  for (int32_t k = 0; k < count; ++k, x += SX, y += SY) plotter.Plot(plotter.RowsAt(table, y), x);
}

template <int SX, int SY, class Plotter>
void Shallow(uint8_t* const* table, int32_t x, int32_t y, int32_t count, uint16_t slope,
             Plotter plotter) {
  uint16_t accumulator = kHalfStep;
  for (int32_t k = 0; k < count; ++k) {
    plotter.Plot(plotter.RowsAt(table, y), x);
    x += SX;
    if (AccumulateCarries(accumulator, slope)) y += SY;
  }
}

template <int SX, int SY, class Plotter>
void Steep(uint8_t* const* table, int32_t x, int32_t y, int32_t count, uint16_t slope,
           Plotter plotter) {
  uint16_t accumulator = kHalfStep;
  for (int32_t k = 0; k < count; ++k) {
    plotter.Plot(plotter.RowsAt(table, y), x);
    y += SY;
    if (AccumulateCarries(accumulator, slope)) x += SX;
  }
}

template <class Plotter>
void DrawLine(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              Plotter plotter) {
  const int32_t dx = x2 >= x1 ? x2 - x1 : x1 - x2;
  const int32_t dy = y2 >= y1 ? y2 - y1 : y1 - y2;
  assert(dx <= 0xFFFF && dy <= 0xFFFF && "line deltas must fit 16 bits");
  const bool rightwards = x2 >= x1;
  const bool upwards = y2 >= y1;
  if (dx == 0) {
    if (dy == 0) return;
    if (upwards)
      Vertical<1>(table, x1, y1, dy, plotter);
    else
      Vertical<-1>(table, x1, y1, dy, plotter);
  } else if (dy == 0) {
    if (rightwards)
      Horizontal<1>(table, x1, y1, dx, plotter);
    else
      Horizontal<-1>(table, x1, y1, dx, plotter);
  } else if (dy < dx) {
    const uint16_t slope = Slope(dy, dx);
    WithSigns(rightwards, upwards, [&](auto sx, auto sy) {
      Shallow<decltype(sx)::value, decltype(sy)::value>(table, x1, y1, dx, slope, plotter);
    });
  } else if (dy == dx) {
    WithSigns(rightwards, upwards, [&](auto sx, auto sy) {
      Diagonal<decltype(sx)::value, decltype(sy)::value>(table, x1, y1, dx, plotter);
    });
  } else {
    const uint16_t slope = Slope(dx, dy);
    WithSigns(rightwards, upwards, [&](auto sx, auto sy) {
      Steep<decltype(sx)::value, decltype(sy)::value>(table, x1, y1, dy, slope, plotter);
    });
  }
}

template <class Op>
SinglePixel<Op> With(Op op) {
  return SinglePixel<Op>{op};
}

}  // namespace

void Line(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  DrawLine(table, x1, y1, x2, y2, With(StorePixel{ColourByte(colour)}));
}

void LineXor(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
             int32_t colour) {
  DrawLine(table, x1, y1, x2, y2, With(XorPixel{ColourByte(colour)}));
}

void LineInc(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DrawLine(table, x1, y1, x2, y2, With(IncPixel{}));
}

void LineDec(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DrawLine(table, x1, y1, x2, y2, With(DecPixel{}));
}

void LineAddSat(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t colour) {
  DrawLine(table, x1, y1, x2, y2, With(AddSatPixel{ColourByte(colour)}));
}

void LineSubSat(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t colour) {
  DrawLine(table, x1, y1, x2, y2, With(SubSatPixel{ColourByte(colour)}));
}

void LineThick(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               int32_t colour) {
  DrawLine(table, x1, y1, x2, y2, BlockPixel{ColourByte(colour)});
}
