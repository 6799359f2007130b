/*
 * Draws numbers dot by dot from a small glyph table. DrawDigits goes through a value's decimal
 * text and DrawDigit sets the dots of each character; DrawTenths builds on both for a value with
 * one decimal.
 */
#include "app/window/PictureDigits.h"

#include <cmath>
#include <string>

#include "raster/Raster.h"

using namespace picture_digits;

namespace {

// Each digit's rows from the top, the leftmost dot in bit 4.
constexpr std::uint8_t kGlyphs[10][kDigitHeight] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

void DrawDigit(std::uint8_t* const* table, int height, int x, int top, int digit, int colour) {
  for (int row = 0; row < kDigitHeight; ++row)
    for (int dot = 0; dot < kDigitWidth; ++dot)
      if (kGlyphs[digit][row] & (0x10 >> dot)) HLine(table, x + dot, height - 1 - (top + row), x + dot, colour);
}

}  // namespace

int DigitsWidth(int value) {
  // The gap after the last digit is not counted: 12 is 2 * 6 - 1 = 11 pixels wide.
  return static_cast<int>(std::to_string(value).size()) * kAdvance - (kAdvance - kDigitWidth);
}

void DrawDigits(std::uint8_t* const* table, int height, int x, int top, int value, int colour) {
  for (char ch : std::to_string(value)) {
    DrawDigit(table, height, x, top, ch - '0', colour);
    x += kAdvance;
  }
}

void DrawTenths(std::uint8_t* const* table, int height, int x, int top, double value, int colour) {
  // Rounded before it is split, so a carry reaches the whole part: 1.96 becomes 20 tenths and is
  // written "2".
  const long tenths = std::lround(value * 10);
  const int whole = static_cast<int>(tenths / 10), tenth = static_cast<int>(tenths % 10);
  DrawDigits(table, height, x, top, whole, colour);
  if (tenth == 0) return;
  // For "1.4" at x = 0 the point stands at 6 and the 4 starts at 8.
  x += DigitsWidth(whole) + 1;
  HLine(table, x, height - 1 - (top + kDigitHeight - 1), x, colour);
  DrawDigits(table, height, x + kPointAdvance, top, tenth, colour);
}
