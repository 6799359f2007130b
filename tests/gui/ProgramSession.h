#pragma once
// One start of the program on a private X server, with the helpers the
// program's GUI tests share: waiting for a picture, reading the text cells.

#include <string>

#include "tests/gui/ExpectedPicture.h"
#include "tests/gui/RunningProgram.h"
#include "tests/harness/GuiTest.h"

// The program under test, its server's logs kept under the current test's name.
class ProgramSession : public RunningProgram {
 public:
  explicit ProgramSession(bool windowManager = false, const char* program = E2PR4SIM_PATH);

  // Waits (the server's timeout) until the plot shows `expected` outside the button; throws otherwise.
  void WaitForPlot(const guitest::Image& expected) const;
  // Presses the button in one of its ways: "click", "space", "alt+c", "c".
  void Activate(const std::string& how) const;
};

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
// The same naming applied to a string of symbols.
std::string SymbolPattern(const std::string& symbols);
