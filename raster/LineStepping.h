// The 16.16 line walk shared by the line family and DashLine (internal to raster/).
//
// A slanted line takes one pixel per unit step along its major axis, starting at
// the start point and stopping one step short of the end point; the minor
// coordinate moves whenever the fraction accumulator carries. Each octant is a
// loop of its own (template arguments), so no loop tests the direction per pixel.
#pragma once

#include <cassert>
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

// A line from (x1, y1) to (x2, y2): its extent along each axis and its directions.
struct LineExtent {
  int32_t dx, dy;
  bool rightwards, upwards;
};

inline LineExtent ExtentOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const LineExtent e{x2 >= x1 ? x2 - x1 : x1 - x2, y2 >= y1 ? y2 - y1 : y1 - y2, x2 >= x1,
                     y2 >= y1};
  assert(e.dx <= 0xFFFF && e.dy <= 0xFFFF && "line deltas must fit 16 bits");
  return e;
}

// Which coordinate takes a unit step at every pixel: x on shallow lines, y on steep
// ones, both on exact diagonals (where every step is also a minor step).
enum class Major { kX, kY, kBoth };

// Visits `count` pixels from (x, y): walker.Plot(x, y) at each, then one step
// along the major axis and, when the accumulator carries (always on a diagonal),
// one along the minor axis followed by walker.MinorStep(). The walker is taken by
// value and handed back: a local copy cannot be aliased by the pixel stores, so
// whatever state it carries (a dash pattern) stays in registers.
template <int SX, int SY, Major M, class Walker>
Walker Walk(int32_t x, int32_t y, int32_t count, [[maybe_unused]] uint16_t slope, Walker walker) {
  [[maybe_unused]] uint16_t accumulator = kHalfStep;
  for (int32_t k = 0; k < count; ++k) {
    walker.Plot(x, y);
    if constexpr (M == Major::kBoth) {
      x += SX;
      y += SY;
      walker.MinorStep();
    } else if constexpr (M == Major::kX) {
      x += SX;
      if (AccumulateCarries(accumulator, slope)) {
        y += SY;
        walker.MinorStep();
      }
    } else {
      y += SY;
      if (AccumulateCarries(accumulator, slope)) {
        x += SX;
        walker.MinorStep();
      }
    }
  }
  return walker;
}

// Walks a line that is neither horizontal nor vertical (dx, dy >= 1) from (x, y)
// with the loop of its octant.
template <class Walker>
Walker WalkSlanted(const LineExtent& e, int32_t x, int32_t y, Walker walker) {
  WithSigns(e.rightwards, e.upwards, [&](auto sx, auto sy) {
    constexpr int SX = decltype(sx)::value, SY = decltype(sy)::value;
    if (e.dy < e.dx)
      walker = Walk<SX, SY, Major::kX>(x, y, e.dx, Slope(e.dy, e.dx), walker);
    else if (e.dy == e.dx)
      walker = Walk<SX, SY, Major::kBoth>(x, y, e.dx, 0, walker);
    else
      walker = Walk<SX, SY, Major::kY>(x, y, e.dy, Slope(e.dx, e.dy), walker);
  });
  return walker;
}

}  // namespace raster_detail
