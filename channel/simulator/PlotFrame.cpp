/*
 * Draws the fixed background of a plot, clearing the buffer before any line goes in.
 */
#include "channel/simulator/PlotFrame.h"

#include "raster/Raster.h"

using namespace plot;

namespace {

// Every dash-dot line starts at the same pattern position, so all four look alike.
void DashDotRow(std::uint8_t* const* table, int y) {
  std::uint16_t pattern = 0x183C;
  std::uint16_t phase = 0;
  DashLine(table, 0, y, kWidth - 1, y, kDashDot, pattern, phase);
}

}  // namespace

void DrawPlotFrame(std::uint8_t* const* table) {
  ClearBmp(table, kWidth, kHeight);
  DrawGrid(table, kHeight, kWidth, 13, 3, kGrid);
  DrawGrid(table, kHeight, kWidth, 3, 3, kBorder);
  // Rows follow 50 v + 200: +3 lies at 350, +2 at 300, -3 at 50.
  Line(table, 0, 350, kWidth - 1, 350, kLimit);
  DashDotRow(table, 300);
  DashDotRow(table, 250);
  DashDotRow(table, 150);
  DashDotRow(table, 100);
  Line(table, 0, 50, kWidth - 1, 50, kLimit);
  // 40 bits of 10 columns each span columns 100 to 499.
  Line(table, 100, 50, 100, 349, kEdge);
  Line(table, 499, 50, 499, 349, kEdge);
}
