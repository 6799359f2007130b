// Point markers: small fixed rings and dots stamped as straight lists of stores.
//
// Each marker reads one row pointer (the bottom row of its box) and the stride,
// then stores its fixed pixel set without loops or tests. No pixel of a marker is
// stored twice, and no marker reads a pixel, so the order of the stores is free.
#include <cassert>

#include "raster/PixelOps.h"
#include "raster/Raster.h"

using namespace raster_detail;

namespace {

// The rows of a marker's box, addressed by their offset dy from the anchor row,
// each pointing at the anchor column.
class MarkerBox {
 public:
  MarkerBox(uint8_t* const* table, int32_t x, int32_t y, int32_t bottomOffset)
      : bottom_(table[y + bottomOffset] + x), stride_(Stride(table)), bottomOffset_(bottomOffset) {
    assert(x + bottomOffset >= 0 && y + bottomOffset >= 0 && "marker box leaves the buffer");
  }

  // Stores the colour at the given column offsets dx of row dy (unrolled at compile time).
  template <int... Dx>
  void Put(int dy, uint8_t colour) const {
    uint8_t* row = bottom_ + (dy - bottomOffset_) * stride_;
    ((row[Dx] = colour), ...);
  }

 private:
  uint8_t* bottom_;
  ptrdiff_t stride_;
  int32_t bottomOffset_;
};

void StampRing1(const MarkerBox& box, uint8_t c) {
  box.Put<-1>(0, c);
  box.Put<-2, 0>(-1, c);
  box.Put<-1>(-2, c);
}

void StampRingEven(const MarkerBox& box, uint8_t c) {
  box.Put<0, 1>(2, c);
  box.Put<-1, 2>(1, c);
  box.Put<-1, 2>(0, c);
  box.Put<0, 1>(-1, c);
}

void StampRing2(const MarkerBox& box, uint8_t c) {
  box.Put<-1, 0, 1>(2, c);
  box.Put<-2, 2>(1, c);
  box.Put<-2, 2>(0, c);
  box.Put<-2, 2>(-1, c);
  box.Put<-1, 0, 1>(-2, c);
}

void StampRing3(const MarkerBox& box, uint8_t c) {
  box.Put<-1, 0, 1>(3, c);
  box.Put<-2, 2>(2, c);
  box.Put<-3, 3>(1, c);
  box.Put<-3, 3>(0, c);
  box.Put<-3, 3>(-1, c);
  box.Put<-2, 2>(-2, c);
  box.Put<-1, 0, 1>(-3, c);
}

void StampRing4(const MarkerBox& box, uint8_t c) {
  box.Put<-2, -1, 0, 1, 2>(4, c);
  box.Put<-3, 3>(3, c);
  box.Put<-4, 4>(2, c);
  box.Put<-4, 4>(1, c);
  box.Put<-4, 4>(0, c);
  box.Put<-4, 4>(-1, c);
  box.Put<-4, 4>(-2, c);
  box.Put<-3, 3>(-3, c);
  box.Put<-2, -1, 0, 1, 2>(-4, c);
}

}  // namespace

// Ring1 and Dot1 sit around (x - 1, y - 1): the anchor is their box's top-right corner.
void Ring1(uint8_t* const* table, int32_t x, int32_t y, int32_t colour) {
  StampRing1(MarkerBox(table, x, y, -2), ColourByte(colour));
}

// RingEven and DotEven have a 4 x 4 box; the anchor is the lower-left inner pixel.
void RingEven(uint8_t* const* table, int32_t x, int32_t y, int32_t colour) {
  StampRingEven(MarkerBox(table, x, y, -1), ColourByte(colour));
}

void Ring2(uint8_t* const* table, int32_t x, int32_t y, int32_t colour) {
  StampRing2(MarkerBox(table, x, y, -2), ColourByte(colour));
}

void Ring3(uint8_t* const* table, int32_t x, int32_t y, int32_t colour) {
  StampRing3(MarkerBox(table, x, y, -3), ColourByte(colour));
}

void Ring4(uint8_t* const* table, int32_t x, int32_t y, int32_t colour) {
  StampRing4(MarkerBox(table, x, y, -4), ColourByte(colour));
}

void Dot1(uint8_t* const* table, int32_t x, int32_t y, int32_t outlineColour, int32_t fillColour) {
  const MarkerBox box(table, x, y, -2);
  StampRing1(box, ColourByte(outlineColour));
  box.Put<-1>(-1, ColourByte(fillColour));
}

void DotEven(uint8_t* const* table, int32_t x, int32_t y, int32_t outlineColour,
             int32_t fillColour) {
  const MarkerBox box(table, x, y, -1);
  const uint8_t fill = ColourByte(fillColour);
  StampRingEven(box, ColourByte(outlineColour));
  box.Put<0, 1>(1, fill);
  box.Put<0, 1>(0, fill);
}

void Dot2(uint8_t* const* table, int32_t x, int32_t y, int32_t outlineColour, int32_t fillColour) {
  const MarkerBox box(table, x, y, -2);
  const uint8_t fill = ColourByte(fillColour);
  StampRing2(box, ColourByte(outlineColour));
  box.Put<-1, 0, 1>(1, fill);
  box.Put<-1, 0, 1>(0, fill);
  box.Put<-1, 0, 1>(-1, fill);
}

void Dot3(uint8_t* const* table, int32_t x, int32_t y, int32_t outlineColour, int32_t fillColour) {
  const MarkerBox box(table, x, y, -3);
  const uint8_t fill = ColourByte(fillColour);
  StampRing3(box, ColourByte(outlineColour));
  box.Put<-1, 0, 1>(2, fill);
  box.Put<-2, -1, 0, 1, 2>(1, fill);
  box.Put<-2, -1, 0, 1, 2>(0, fill);
  box.Put<-2, -1, 0, 1, 2>(-1, fill);
  box.Put<-1, 0, 1>(-2, fill);
}
