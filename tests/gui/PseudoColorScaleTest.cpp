// On an 8-bit PseudoColor screen the toolkit draws the plot as before; at
// scale 2 it shows exactly the 2 x 2 blow-up of the scale-1 plot there too.
// Such a screen is read back through screenshots (xwd carries its colour map).

#include <optional>
#include <string>

#include "testkit/ExpectedPicture.h"
#include "testkit/ScaledPicture.h"
#include "testkit/harness/GuiTest.h"

namespace {

using namespace guitest;

constexpr Rgb kBorder{0, 255, 0}, kCurve{255, 255, 0};

bool Shows(const Image& plot, Rgb colour) {
  for (int y = 0; y < plot.height(); ++y)
    for (int x = 0; x < plot.width(); ++x)
      if (plot.pixel(x, y) == colour) return true;
  return false;
}

// The plot of run 1 at scale s, from screenshots: taken once the curve shows
// and two screenshots in a row agree.
Image FirstRunPlot(int s) {
  XServer::Options options = serverOptionsForCurrentTest();
  options.screen = "1600x1200x8";
  XServer server(options);
  ChildProcess program = server.launch(E2PR4SIM_PATH, {}, {{"E2PR4_SCALE", std::to_string(s)}});
  ClientWindow window = server.waitForWindow(expected::kCaption);
  const Rect plot = scaled::PlotRect(s);
  const std::string shot = "scale" + std::to_string(s) + ".png";
  auto grabPlot = [&] { return window.capture(shot).part(plot.x, plot.y, plot.width, plot.height); };
  waitUntil("the frame to show", server.timeout(),
            [&] { return window.mapState() == MapState::Viewable && grabPlot().pixel(0, plot.height - 1) == kBorder; });
  scaled::ClickButton(window, s);
  std::optional<Image> last;
  Image shown;
  waitUntil(
      "the first run to show", server.timeout(),
      [&] {
        shown = grabPlot();
        const bool settled = last && Shows(shown, kCurve) && CountDifferences(*last, shown) == 0;
        last = shown;
        return settled;
      },
      {}, Millis{20});
  program.terminate();
  return shown;
}

TEST(PseudoColorScreen, ScaleTwoPlotIsTheBlowUpOfScaleOne) {
  const Image atOne = FirstRunPlot(1);
  const Image atTwo = FirstRunPlot(2);
  EXPECT_EQ(scaled::PlotDifferences(atOne, atTwo, 2), 0);
}

}  // namespace
