// The line family: the 16.16 stepping of raster/LineStepping.h with seven pixel
// operations. Axis-parallel lines get loops of their own; slanted lines take the
// walk shared with DashLine, with nothing to do on a minor step.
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

// Drives a plotter along a slanted line; a minor step needs nothing.
template <class Plotter>
struct LineWalker {
  uint8_t* const* table;
  Plotter plotter;
  void Plot(int32_t x, int32_t y) const { plotter.Plot(plotter.RowsAt(table, y), x); }
  void MinorStep() const {}
};

template <class Plotter>
void DrawLine(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              Plotter plotter) {
  const LineExtent e = ExtentOf(x1, y1, x2, y2);
  if (e.dx == 0) {
    if (e.dy == 0) return;
    if (e.upwards)
      Vertical<1>(table, x1, y1, e.dy, plotter);
    else
      Vertical<-1>(table, x1, y1, e.dy, plotter);
  } else if (e.dy == 0) {
    if (e.rightwards)
      Horizontal<1>(table, x1, y1, e.dx, plotter);
    else
      Horizontal<-1>(table, x1, y1, e.dx, plotter);
  } else {
    WalkSlanted(e, x1, y1, LineWalker<Plotter>{table, plotter});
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
