/*
 * Turns printed lines into letter patterns, so a test can compare them with expected symbols
 * without knowing the font's glyphs. Cells compare by pixels and symbols by character, but both
 * are named by the same Pattern, so matching repetitions give equal strings.
 */
#include "tests/gui/TextCells.h"

using namespace guitest;

Image LineCells(const Image& shot, TextLine line) { return shot.part(line.x, line.y, 40 * kCellWidth, kCellHeight); }

bool HasText(const Image& shot, TextLine line) {
  Image cells = LineCells(shot, line);
  for (int y = 0; y < cells.height(); ++y)
    for (int x = 0; x < cells.width(); ++x)
      if (cells.pixel(x, y).r < 128) return true;
  return false;
}

namespace {

bool SameCell(const Image& cells, int a, int b) {
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (cells.pixel(a * kCellWidth + x, y) != cells.pixel(b * kCellWidth + x, y)) return false;
  return true;
}

template <class Same>
std::string Pattern(int count, Same same) {
  std::string pattern;
  char next = 'a';
  for (int k = 0; k < count; ++k) {
    int first = 0;
    while (first < k && !same(first, k)) ++first;
    // A new letter is used up only when no earlier item matches: "0010" gives "aaba".
    pattern += first == k ? next++ : pattern[first];
  }
  return pattern;
}

}  // namespace

std::string CellPattern(const Image& cells) {
  return Pattern(40, [&](int a, int b) { return SameCell(cells, a, b); });
}

std::string SymbolPattern(const std::string& symbols) {
  return Pattern(static_cast<int>(symbols.size()), [&](int a, int b) { return symbols[a] == symbols[b]; });
}

// Shifts each value to one character: -3 becomes 'A', 0 'D' and 3 'G'.
std::string SampledSymbols(const std::array<int, 40>& values) {
  std::string symbols;
  for (int v : values) symbols += static_cast<char>('D' + v);
  return symbols;
}
