#pragma once
// The window at a display scale s: where the plot and the button lie, the
// expected plot as s x s blocks, and reading and waiting for it.

#include "testkit/harness/ClientWindow.h"
#include "testkit/harness/Image.h"
#include "testkit/harness/Wait.h"

namespace scaled {

// Every pixel of the picture as an s x s block.
guitest::Image BlowUp(const guitest::Image& picture, int s);

// The plot's client area at scale s.
guitest::Rect PlotRect(int s);

// Plot pixels (outside the button, which lies over the plot) that differ
// between the expected plot of scale 1 blown up by s and a plot shown at s.
int PlotDifferences(const guitest::Image& expectedAtOne, const guitest::Image& shown, int s);

// Waits until the window shows the plot's frame at scale s: its first picture.
void WaitForFirstFrame(const guitest::ClientWindow& window, int s);

// Polls until the plot at scale s shows `expectedAtOne` blown up (outside the button); the error
// names how many pixels still differed when `timeout` ran out.
void WaitForPlot(const guitest::ClientWindow& window, const guitest::Image& expectedAtOne, int s,
                 guitest::Millis timeout);

// Clicks the middle of the button at scale s.
void ClickButton(const guitest::ClientWindow& window, int s);

}  // namespace scaled
