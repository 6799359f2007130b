/*
 * Repeats the plot checks for a window shown at an integer scale s. The expected picture stays at
 * scale 1: shown coordinates are divided by s to find the matching expected pixel, so WaitForPlot
 * needs no enlarged copy. Positions and sizes in the window are the scale 1 constants times s.
 */
#include "testkit/ScaledPicture.h"

#include <optional>
#include <string>
#include <vector>

#include "testkit/ExpectedPicture.h"

namespace scaled {

guitest::Image BlowUp(const guitest::Image& picture, int s) {
  std::vector<guitest::Rgb> pixels;
  pixels.reserve(static_cast<std::size_t>(picture.width()) * picture.height() * s * s);
  // Integer division makes the blocks: at s = 2, output columns 6 and 7 both read column 3.
  for (int y = 0; y < picture.height() * s; ++y)
    for (int x = 0; x < picture.width() * s; ++x) pixels.push_back(picture.pixel(x / s, y / s));
  return guitest::Image(picture.width() * s, picture.height() * s, std::move(pixels));
}

guitest::Rect PlotRect(int s) {
  using namespace expected;
  return {kPlotLeft * s, kPlotTop * s, kPlotWidth * s, kPlotHeight * s};
}

// Counts shown pixels, so one wrong plot pixel at s = 2 can add up to 4. The shown image must not
// exceed s times the expected one, or the lookup leaves the picture.
int PlotDifferences(const guitest::Image& expectedAtOne, const guitest::Image& shown, int s) {
  int differences = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (!expected::UnderButton(x / s, y / s) && expectedAtOne.pixel(x / s, y / s) != shown.pixel(x, y)) ++differences;
  return differences;
}

void WaitForFirstFrame(const guitest::ClientWindow& window, int s) {
  using namespace expected;
  // The bottom-left corner of the plot's border, its lowest block's lowest-left pixel.
  window.waitForPixel(kPlotLeft * s, (kPlotTop + kPlotHeight) * s - 1, guitest::Rgb{0, 255, 0});
}

void WaitForPlot(const guitest::ClientWindow& window, const guitest::Image& expectedAtOne, int s,
                 guitest::Millis timeout) {
  std::optional<int> differences;  // empty while the window cannot be read
  guitest::waitUntil(
      "the plot of window " + window.idText() + " to show the expected picture at scale " + std::to_string(s), timeout,
      [&] {
        const auto shown = window.tryGrab(PlotRect(s));
        // Kept outside the lambdas so that the timeout message can report the last poll's count.
        differences = shown ? std::optional(PlotDifferences(expectedAtOne, *shown, s)) : std::nullopt;
        return differences == 0;
      },
      [&] {
        return differences ? "it still differed in " + std::to_string(*differences) + " pixels"
                           : std::string("the window was not viewable");
      },
      guitest::Millis{10});
}

// The centre (349, 412) becomes (698, 824) at s = 2.
void ClickButton(const guitest::ClientWindow& window, int s) {
  window.click(expected::kButtonCentreX * s, expected::kButtonCentreY * s);
}

}  // namespace scaled
