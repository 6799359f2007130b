#pragma once
// Digits drawn into an indexed picture, 5 x 7 dots each on a 6-pixel advance:
// a face that reads at scale 1, for the numbers inside the detection window's
// picture (its bit axis, its error events' distances).

#include <cstdint>

namespace picture_digits {
constexpr int kDigitWidth = 5, kDigitHeight = 7, kAdvance = 6;
constexpr int kPointAdvance = 2;  // the point's dot and the gap after it
}  // namespace picture_digits

// The width in pixels of `value` written out (no sign).
int DigitsWidth(int value);
// Writes `value` (0 or more) with its top-left at (x, top), y counted from the
// top of a picture `height` rows tall whose scanline table counts rows from the bottom.
void DrawDigits(std::uint8_t* const* table, int height, int x, int top, int value, int colour);
// `value` (0 or more) to a tenth: a whole number as DrawDigits writes it, another
// with its tenths after a one-dot point ("1.4"), as a generalised target's
// distances come out.
void DrawTenths(std::uint8_t* const* table, int height, int x, int top, double value, int colour);
