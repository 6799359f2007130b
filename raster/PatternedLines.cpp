// Dashed and dotted lines driven by a 16-bit pattern owned by the caller.
//
// Each pixel position consumes one pattern bit, lowest first: a set bit stores the
// colour, a clear bit leaves the pixel alone, and the pattern rotates right. The
// caller's word is left advanced so a following line continues the dash sequence.
// DashLine also carries a phase: every diagonal step adds (sqrt 2 - 1) of a
// position, so dashes keep about the same length along slanted lines.
#include <cassert>
#include <cstddef>
#include <utility>

#include "raster/LineStepping.h"
#include "raster/PixelOps.h"
#include "raster/Raster.h"

using namespace raster_detail;

namespace {

constexpr uint16_t kDiagonalPhaseStep = 0x6A0A;  // round((sqrt 2 - 1) * 65536)

inline uint16_t RotateRight(uint16_t word) { return uint16_t((word >> 1) | (word << 15)); }

// The dash state of one call: local copies of the caller's pattern and phase.
struct DashPen {
  uint8_t colour;
  uint16_t pattern;
  uint16_t phase;

  void Apply(uint8_t& pixel) {
    if (pattern & 1) pixel = colour;
    pattern = RotateRight(pattern);
  }
  // A carry of the phase skips one more pattern position without a pixel.
  void DiagonalStep() {
    const uint32_t sum = uint32_t(phase) + kDiagonalPhaseStep;
    phase = uint16_t(sum);
    if (sum > 0xFFFF) pattern = RotateRight(pattern);
  }
};

// The loops take the pen by value and hand it back: a local copy cannot be aliased
// by the pixel stores, so the pattern stays in a register.
//
// Sixteen positions are a whole turn of the pattern: over a turn, position k tests
// bit k of the unchanged word. Unrolled, each of the sixteen tests goes the same way
// throughout a call, and no rotation chains one pixel to the next.
template <size_t... K>
void DashTurn(uint8_t* p, ptrdiff_t step, uint16_t pattern, uint8_t colour,
              std::index_sequence<K...>) {
  ((((pattern >> K) & 1) ? void(p[ptrdiff_t(K) * step] = colour) : void()), ...);
}

// Applies the pen to `count` >= 1 pixels, starting at p and moving by `step` bytes:
// whole turns first, then the last 1 to 16 positions one by one.
DashPen DashRun(uint8_t* p, ptrdiff_t step, int32_t count, DashPen pen) {
  for (; count > 16; count -= 16, p += 16 * step)
    DashTurn(p, step, pen.pattern, pen.colour, std::make_index_sequence<16>{});
  for (;;) {
    pen.Apply(*p);
    if (--count == 0) break;
    p += step;
  }
  return pen;
}

// Drives the pen along a slanted line: a minor step makes the step diagonal, so
// the phase advances.
struct DashWalker {
  uint8_t* const* table;
  DashPen pen;
  void Plot(int32_t x, int32_t y) { pen.Apply(table[y][x]); }
  void MinorStep() { pen.DiagonalStep(); }
};

DashPen DashAnyLine(uint8_t* const* table, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                    DashPen pen) {
  const LineExtent e = ExtentOf(x0, y0, x1, y1);
  if (e.dx == 0 && e.dy == 0) return pen;
  if (e.dx == 0) {
    const ptrdiff_t stride = Stride(table);
    pen = DashRun(table[y0] + x0, e.upwards ? stride : -stride, e.dy, pen);
  } else if (e.dy == 0) {
    pen = DashRun(table[y0] + x0, e.rightwards ? 1 : -1, e.dx, pen);
  } else {
    pen = WalkSlanted(e, x0, y0, DashWalker{table, pen}).pen;
  }
  return pen;
}

}  // namespace

void DashHLine(uint8_t* const* table, int32_t x0, int32_t y, int32_t x1, int32_t colour,
               uint16_t& pattern) {
  const int32_t left = x0 < x1 ? x0 : x1;
  const int32_t count = (x0 < x1 ? x1 - x0 : x0 - x1) + 1;
  assert(left >= 0 && y >= 0);
  const DashPen pen = DashRun(table[y] + left, 1, count, {ColourByte(colour), pattern, 0});
  pattern = pen.pattern;
}

void DashVLine(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1, int32_t colour,
               uint16_t& pattern) {
  const int32_t bottom = y0 < y1 ? y0 : y1;
  const int32_t count = (y0 < y1 ? y1 - y0 : y0 - y1) + 1;
  assert(x >= 0 && bottom >= 0);
  const DashPen pen =
      DashRun(table[bottom] + x, Stride(table), count, {ColourByte(colour), pattern, 0});
  pattern = pen.pattern;
}

void DashLine(uint8_t* const* table, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour,
              uint16_t& pattern, uint16_t& phase) {
  assert(x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0);
  const DashPen pen = DashAnyLine(table, x0, y0, x1, y1, {ColourByte(colour), pattern, phase});
  pattern = pen.pattern;
  phase = pen.phase;
}
