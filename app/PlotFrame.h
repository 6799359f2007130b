#pragma once
// The static frame every picture starts from, drawn into a 600 x 400 buffer:
// grid, border and centre cross, +-3 lines, dash-dot lines at +-1 and +-2, and
// the red edges that enclose the 40 bit periods.

#include <cstdint>

namespace plot {
constexpr int kWidth = 600;
constexpr int kHeight = 400;
// Colour indices of the program's palette.
constexpr int kBackground = 0;
constexpr int kGrid = 2;
constexpr int kDashDot = 8;
constexpr int kBorder = 10;
constexpr int kLimit = 11;
constexpr int kEdge = 12;
constexpr int kCurve = 14;
constexpr int kMarker = 15;
}  // namespace plot

void DrawPlotFrame(std::uint8_t* const* table);
