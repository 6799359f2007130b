// Pieces of the 16.16 line stepping shared by the line family and DashLine
// (internal to raster/).
#pragma once

#include <cstdint>
#include <type_traits>

namespace raster_detail {

// The accumulator starts at one half, so a line and its reverse mirror each other.
constexpr uint16_t kHalfStep = 0x8000;

// floor(minor * 65536 / major) for 0 < minor < major <= 65535: the one division
// of a line.
inline uint16_t Slope(int32_t minor, int32_t major) {
  return uint16_t((uint32_t(minor) << 16) / uint32_t(major));
}

// Adds the slope to the 16-bit accumulator; true when the sum carried past 65535,
// which is when the minor coordinate moves.
inline bool AccumulateCarries(uint16_t& accumulator, uint16_t slope) {
  const uint32_t sum = uint32_t(accumulator) + slope;
  accumulator = uint16_t(sum);
  return sum > 0xFFFF;
}

// Calls body(sx, sy) with the two step signs as std::integral_constant values, so
// that every sign combination is compiled into a loop of its own.
template <class Body>
void WithSigns(bool rightwards, bool upwards, Body body) {
  using Plus = std::integral_constant<int, 1>;
  using Minus = std::integral_constant<int, -1>;
  if (rightwards) {
    if (upwards)
      body(Plus{}, Plus{});
    else
      body(Plus{}, Minus{});
  } else {
    if (upwards)
      body(Minus{}, Plus{});
    else
      body(Minus{}, Minus{});
  }
}

}  // namespace raster_detail
