/*
 * Builds the picture the plot should show from the simulator's own model and compares it with
 * pixels read from the program's window. Plot renders into a plot buffer and turns palette indices
 * into RGB, top row first, the order in which a grabbed image is compared. PlotDifferences skips
 * the area under the button, and WaitForPlot repeats grab and comparison until no pixel differs.
 */
#include "testkit/ExpectedPicture.h"

#include <optional>
#include <string>
#include <vector>

#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/PlotFrame.h"
#include "channel/simulator/Run.h"

namespace expected {

namespace {

guitest::Rgb PaletteColour(int index) {
  const plot::TColour colour = plot::ColourOf(index);
  return {colour.red, colour.green, colour.blue};
}

}  // namespace

guitest::Image Plot(int runs) {
  TPlotBuffer buffer;
  if (runs == 0) {
    DrawPlotFrame(buffer.ScanTable());
  } else {
    TRunSeries series;
    // Skip gets no scan table, so a single Next call draws: Plot(3) skips two runs and draws the
    // third.
    series.Skip(runs - 1);
    TRunRecord run;
    series.Next(run, buffer.ScanTable());
  }
  std::vector<guitest::Rgb> rgb;
  rgb.reserve(std::size_t{kPlotWidth} * kPlotHeight);
  // Row 0 of the buffer is the bottom one, so display row 0 reads buffer row kPlotHeight - 1.
  for (int row = 0; row < kPlotHeight; ++row)  // display rows, top first
    for (int x = 0; x < kPlotWidth; ++x) rgb.push_back(PaletteColour(buffer.At(x, kPlotHeight - 1 - row)));
  return guitest::Image(kPlotWidth, kPlotHeight, std::move(rgb));
}

bool UnderButton(int plotX, int plotY) {
  // Plot coordinates become client coordinates here; the button's 312 to 386 by 400 to 424 is 272
  // to 346 by 360 to 384 within the plot.
  int x = plotX + kPlotLeft, y = plotY + kPlotTop;
  return x >= kButtonLeft && x < kButtonLeft + kButtonWidth && y >= kButtonTop && y < kButtonTop + kButtonHeight;
}

int PlotDifferences(const guitest::Image& expectedPlot, const guitest::Image& shown) {
  int differences = 0;
  for (int y = 0; y < kPlotHeight; ++y)
    for (int x = 0; x < kPlotWidth; ++x)
      if (!UnderButton(x, y) && expectedPlot.pixel(x, y) != shown.pixel(x, y)) ++differences;
  return differences;
}

guitest::Image GrabPlot(const guitest::ClientWindow& window) {
  return window.grab({kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight});
}

void WaitForFirstFrame(const guitest::ClientWindow& window) {
  window.waitForPixel(kPlotLeft, kPlotTop + kPlotHeight - 1, PaletteColour(plot::kBorder));
}

void WaitForFocusFrame(const guitest::ClientWindow& window, int scale) {
  // The toolkit's dotted frame starts two pixels inside the button's corner, black on the face, at any scale.
  constexpr int kFrameInset = 2;
  // Only the button's corner scales, the inset does not: scale 1 probes (314, 402), scale 2 probes
  // (626, 802).
  window.waitForPixel(kButtonLeft * scale + kFrameInset, kButtonTop * scale + kFrameInset, guitest::Rgb{0, 0, 0});
}

void WaitForPlot(const guitest::ClientWindow& window, const guitest::Image& expectedPlot, guitest::Millis timeout) {
  std::optional<int> differences;  // empty while the window cannot be read
  guitest::waitUntil(
      "the plot of window " + window.idText() + " to show the expected picture", timeout,
      [&] {
        const auto shown = window.tryGrab({kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight});
        differences = shown ? std::optional(PlotDifferences(expectedPlot, *shown)) : std::nullopt;
        // An empty optional never equals 0, so an unreadable window keeps the wait going.
        return differences == 0;
      },
      [&] {
        return differences ? "it still differed in " + std::to_string(*differences) + " pixels"
                           : std::string("the window was not viewable");
      },
      guitest::Millis{10});
}

}  // namespace expected
