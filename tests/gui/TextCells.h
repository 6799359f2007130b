#pragma once
// Reading the program's four printed lines back from a screenshot, cell by cell.

#include <array>
#include <string>

#include "testkit/harness/Image.h"

// A line of 40 character cells printed at a client point.
struct TextLine {
  int x, y;
};
constexpr TextLine kRawLine{40, 22}, kPrecodedLine{340, 22}, kNrziLine{40, 460}, kSampledLine{340, 460};
constexpr int kCellWidth = 7, kCellHeight = 14;

// The pixels of the cells of a line, read from a screenshot.
guitest::Image LineCells(const guitest::Image& shot, TextLine line);
// True when some pixel of the region is dark (text), not the form's colour.
bool HasText(const guitest::Image& shot, TextLine line);
// Letters naming equal cells alike: cell k gets the letter of the first cell
// that looks the same, so "0101" reads "abab".
std::string CellPattern(const guitest::Image& cells);
// One letter per sampled value, a bar and its digit together: what the cells of the sampled line name alike.
std::string SampledSymbols(const std::array<int, 40>& values);
// The same naming applied to a string of symbols.
std::string SymbolPattern(const std::string& symbols);
