#pragma once
// What the plot must show, computed in the test from the program's own model:
// the start-up frame (no run yet) or the picture of run N after start; and
// reading the plot back from the program's window, and waiting for it to show that.

#include "channel/simulator/PlotFrame.h"
#include "testkit/harness/ClientWindow.h"
#include "testkit/harness/Image.h"
#include "testkit/harness/Wait.h"

namespace expected {

// The main window's caption.
constexpr const char* kCaption = "E2PR4 Signal Simulator";

// Client-area position of the plot and of the button that lies over it.
constexpr int kPlotLeft = 40, kPlotTop = 40, kPlotWidth = plot::kWidth, kPlotHeight = plot::kHeight;
constexpr int kButtonLeft = 312, kButtonTop = 400, kButtonWidth = 75, kButtonHeight = 25;
// Where a click presses the button.
constexpr int kButtonCentreX = kButtonLeft + kButtonWidth / 2, kButtonCentreY = kButtonTop + kButtonHeight / 2;

// runs = 0: the frame drawn at start-up; runs = N: the picture after the N-th press.
guitest::Image Plot(int runs);

// True where the client pixel (x, y) of the plot is covered by the button.
bool UnderButton(int plotX, int plotY);

// Number of plot pixels (outside the button) that differ between the two.
int PlotDifferences(const guitest::Image& expected, const guitest::Image& shown);

// The plot as the window shows it now, read from the server. Throws if the window is not viewable.
guitest::Image GrabPlot(const guitest::ClientWindow& window);

// Waits (the server's timeout) until the window is viewable and shows the plot's frame: the program
// has drawn its first picture.
void WaitForFirstFrame(const guitest::ClientWindow& window);

// Waits (the server's timeout) until the button at display scale `scale` shows its focus frame: the
// window has the X input focus and has drawn itself focused. Taking the focus redraws the button,
// after the event that gave it: a picture of the window taken before may still lack the frame.
void WaitForFocusFrame(const guitest::ClientWindow& window, int scale = 1);

// Polls until the plot shows `expected` outside the button (a window not viewable for a moment
// shows nothing yet); throws guitest::HarnessError saying in how many pixels it still differed
// when `timeout` ran out.
void WaitForPlot(const guitest::ClientWindow& window, const guitest::Image& expected, guitest::Millis timeout);

}  // namespace expected
