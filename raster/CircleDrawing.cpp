// Circle outlines and discs drawn with the shared octant walk.
//
// Every routine makes two passes: the octant from the x axis up to the diagonal,
// then the octant from the top point down to (but not onto) the diagonal. Mirrored
// into the four quadrants they give the outline; an outline pixel is touched once,
// except the four axis pixels, which each pass reaches twice. Rows are reached from
// the centre's row pointer by the stride, which the walks keep by addition.
#include <cassert>
#include <cstring>

#include "raster/OctantWalk.h"
#include "raster/PixelOps.h"
#include "raster/Raster.h"

using namespace raster_detail;

namespace {

// Pixel (x, y) of the centre, with the stride; the whole box must lie in the buffer.
uint8_t* CentreOf(uint8_t* const* table, int32_t x, int32_t y, int32_t r) {
  assert(r >= 1 && x - r >= 0 && y - r >= 0 && "circle box leaves the buffer");
  (void)r;
  return table[y] + x;
}

// The four mirror images (-column, +row), (-column, -row), (+column, +row),
// (+column, -row) of a walk point.
template <class Op>
void ApplyMirrored(uint8_t* centre, const OctantPoint& p, Op op) {
  uint8_t* up = centre + p.rowBytes;
  uint8_t* down = centre - p.rowBytes;
  op(up[-p.column]);
  op(down[-p.column]);
  op(up[p.column]);
  op(down[p.column]);
}

template <class Op>
void OutlineFromAxis(uint8_t* centre, ptrdiff_t stride, int32_t r, Op op) {
  WalkOctant(r, stride, [&](const OctantPoint& p) { ApplyMirrored(centre, p, op); });
}

template <class Op>
void OutlineFromTop(uint8_t* centre, ptrdiff_t stride, int32_t r, Op op) {
  WalkOctantFromTop(r, stride, [&](const OctantPoint& p) { ApplyMirrored(centre, p, op); });
}

// `pairs` 16-bit values holding the colour byte twice, from p on.
void StorePairs(uint8_t* p, int32_t pairs, uint8_t colour) {
  const uint16_t pair = uint16_t(colour * 0x0101u);
  for (int32_t k = 0; k < pairs; ++k) std::memcpy(p + 2 * k, &pair, 2);
}

// Columns -halfWidth ... +halfWidth of a row: halfWidth pairs, then one byte.
void StoreSpan(uint8_t* centreOfRow, int32_t halfWidth, uint8_t colour) {
  StorePairs(centreOfRow - halfWidth, halfWidth, colour);
  centreOfRow[halfWidth] = colour;
}

// One row of an outlined disc: the fill on -halfWidth ... halfWidth - 1, then
// the outline at both ends (so the outline is never overwritten by the fill).
void StoreOutlinedSpan(uint8_t* centreOfRow, int32_t halfWidth, uint8_t outline, uint8_t fill) {
  StorePairs(centreOfRow - halfWidth, halfWidth, fill);
  centreOfRow[-halfWidth] = outline;
  centreOfRow[halfWidth] = outline;
}

}  // namespace

void Circle(uint8_t* const* table, int32_t x, int32_t y, int32_t r, int32_t colour) {
  uint8_t* centre = CentreOf(table, x, y, r);
  const ptrdiff_t stride = Stride(table);
  const StorePixel store{ColourByte(colour)};
  OutlineFromAxis(centre, stride, r, store);
  OutlineFromTop(centre, stride, r, store);
}

// The axis pixels are reached twice by their pass, so each gets one extra xor
// first: three xors, the same as one.
void CircleXor(uint8_t* const* table, int32_t x, int32_t y, int32_t r, int32_t colour) {
  uint8_t* centre = CentreOf(table, x, y, r);
  const ptrdiff_t stride = Stride(table);
  const XorPixel flip{ColourByte(colour)};
  flip(centre[-r]);
  flip(centre[r]);
  OutlineFromAxis(centre, stride, r, flip);
  flip(centre[r * stride]);
  flip(centre[-r * stride]);
  OutlineFromTop(centre, stride, r, flip);
}

// Each row of the disc is stored once as a block (row y twice): the axis pass
// stores its rows at every point, the top pass only at the outermost point of a
// row, where d >= 0 says the next step leaves it.
void Disc(uint8_t* const* table, int32_t x, int32_t y, int32_t r, int32_t colour) {
  uint8_t* centre = CentreOf(table, x, y, r);
  const ptrdiff_t stride = Stride(table);
  const uint8_t c = ColourByte(colour);
  WalkOctant(r, stride, [&](const OctantPoint& p) {
    StoreSpan(centre + p.rowBytes, p.column, c);
    StoreSpan(centre - p.rowBytes, p.column, c);
  });
  WalkOctantFromTop(r, stride, [&](const OctantPoint& p) {
    if (p.d < 0) return;
    StoreSpan(centre + p.rowBytes, p.column, c);
    StoreSpan(centre - p.rowBytes, p.column, c);
  });
}

// The pixels of Disc, with those of Circle in the outline colour. The top pass
// stores the outline at every point it visits; when it leaves a row it fills the
// next row inwards up to the next point and stores that point's outline, even if
// the walk ends there.
void DiscOutlined(uint8_t* const* table, int32_t x, int32_t y, int32_t r, int32_t outlineColour,
                  int32_t fillColour) {
  uint8_t* centre = CentreOf(table, x, y, r);
  const ptrdiff_t stride = Stride(table);
  const uint8_t outline = ColourByte(outlineColour);
  const uint8_t fill = ColourByte(fillColour);
  WalkOctant(r, stride, [&](const OctantPoint& p) {
    StoreOutlinedSpan(centre + p.rowBytes, p.column, outline, fill);
    StoreOutlinedSpan(centre - p.rowBytes, p.column, outline, fill);
  });
  const StorePixel storeOutline{outline};
  WalkOctantFromTop(r, stride, [&](const OctantPoint& p) {
    ApplyMirrored(centre, p, storeOutline);
    if (p.d < 0) return;
    const int32_t column = p.column + 1;
    const ptrdiff_t rowBytes = p.rowBytes - stride;
    StoreOutlinedSpan(centre + rowBytes, column, outline, fill);
    StoreOutlinedSpan(centre - rowBytes, column, outline, fill);
  });
}
