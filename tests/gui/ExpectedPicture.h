#pragma once
// What the plot must show, computed in the test from the program's own model:
// the start-up frame (no run yet) or the picture of run N after start.

#include "tests/harness/Image.h"

namespace expected {

// Client-area position of the plot and of the button that lies over it.
constexpr int kPlotLeft = 40, kPlotTop = 40, kPlotWidth = 600, kPlotHeight = 400;
constexpr int kButtonLeft = 312, kButtonTop = 400, kButtonWidth = 75, kButtonHeight = 25;

// runs = 0: the frame drawn at start-up; runs = N: the picture after the N-th press.
guitest::Image Plot(int runs);

// True where the client pixel (x, y) of the plot is covered by the button.
bool UnderButton(int plotX, int plotY);

// Number of plot pixels (outside the button) that differ between the two.
int PlotDifferences(const guitest::Image& expected, const guitest::Image& shown);

}  // namespace expected
