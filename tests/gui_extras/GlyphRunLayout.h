#pragma once
// What the glyph-run program draws and where, shared with its test.

namespace glyph_run {

inline constexpr const char* kCaption = "Glyph Run Probe";
inline constexpr int kClientWidth = 640;
inline constexpr int kClientHeight = 240;
// Italic glyphs that lean into their neighbours' columns, and rules that
// meet their neighbours'.
inline constexpr const char* kText = "ffjfWAVA__--==mm/j/.ii";
// The text drawn whole, and below it one character at a time, each at the
// left edge the whole text gives it; black on the form's colour.
inline constexpr int kLeft = 20, kWholeTop = 20, kOneByOneTop = 120, kRowHeight = 90;

}  // namespace glyph_run
