#pragma once
// The static frame every picture starts from, drawn into a 600 x 400 buffer:
// grid, border and centre cross, +-3 lines, dash-dot lines at +-1 and +-2, and
// the red edges that enclose the 40 bit periods.

#include <cstdint>
#include <type_traits>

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

struct TColour {
  std::uint8_t red, green, blue;
  bool operator==(const TColour&) const = default;
};

// The entries the program writes into its palette; every other entry stays black.
struct TPaletteEntry {
  int index;
  TColour colour;
};
constexpr TPaletteEntry kPalette[] = {
    {kBackground, {0, 0, 0}},     // black
    {kGrid, {0, 128, 0}},         // dark green
    {kDashDot, {128, 128, 128}},  // grey
    {kBorder, {0, 255, 0}},       // bright green: border and centre cross
    {kLimit, {0, 255, 255}},      // cyan: the +-3 lines
    {kEdge, {255, 0, 0}},         // red: the edges of the 40 bit periods
    {kCurve, {255, 255, 0}},      // yellow: the waveform
    {kMarker, {255, 255, 255}},   // white: the sample markers
};

// The colour the palette gives an index.
constexpr TColour ColourOf(int index) {
  for (const TPaletteEntry& entry : kPalette)
    if (entry.index == index) return entry.colour;
  return {0, 0, 0};
}

// Writes the program's entries into a palette table indexed 0 ... 255 whose
// records start with red, green and blue: an image's PALETTEENTRY (its flags
// byte 0) or a PNG file's colour. The table's other entries keep what they hold.
template <class Table>
constexpr void WritePalette(Table& table) {
  using Entry = std::remove_cvref_t<decltype(table[0])>;
  for (const TPaletteEntry& entry : kPalette) {
    const TColour c = entry.colour;
    if constexpr (requires { Entry{c.red, c.green, c.blue, 0}; }) table[entry.index] = Entry{c.red, c.green, c.blue, 0};
    else table[entry.index] = Entry{c.red, c.green, c.blue};
  }
}
}  // namespace plot

void DrawPlotFrame(std::uint8_t* const* table);
