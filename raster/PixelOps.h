// Per-pixel operations shared by the drawing families (internal to raster/).
#pragma once

#include <cstddef>
#include <cstdint>

namespace raster_detail {

// Only the low byte of a colour argument is a palette index.
inline uint8_t ColourByte(int32_t colour) { return static_cast<uint8_t>(colour); }

// Row stride of a table; every table has at least two entries of constant stride.
inline ptrdiff_t Stride(uint8_t* const* table) { return table[1] - table[0]; }

struct StorePixel {
  uint8_t colour;
  void operator()(uint8_t& p) const { p = colour; }
};

struct XorPixel {
  uint8_t colour;
  void operator()(uint8_t& p) const { p ^= colour; }
};

struct IncPixel {  // wraps 255 to 0
  void operator()(uint8_t& p) const { ++p; }
};

struct DecPixel {  // wraps 0 to 255
  void operator()(uint8_t& p) const { --p; }
};

struct AddSatPixel {
  uint8_t colour;
  void operator()(uint8_t& p) const {
    const unsigned sum = unsigned(p) + colour;
    p = static_cast<uint8_t>(sum > 255 ? 255 : sum);
  }
};

struct SubSatPixel {
  uint8_t colour;
  void operator()(uint8_t& p) const { p = static_cast<uint8_t>(p > colour ? p - colour : 0); }
};

struct IncSatPixel {
  void operator()(uint8_t& p) const { p = static_cast<uint8_t>(p == 255 ? 255 : p + 1); }
};

struct DecSatPixel {
  void operator()(uint8_t& p) const { p = static_cast<uint8_t>(p == 0 ? 0 : p - 1); }
};

}  // namespace raster_detail
