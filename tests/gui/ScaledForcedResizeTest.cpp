// The fixed-size form at display scale 2 under window managers that force
// another size: it keeps its size of 1376 x 966 where it can, and otherwise
// shows at its place with the rest in the form's colour.

#include <string>

#include "testkit/ExpectedPicture.h"
#include "testkit/ScaledPicture.h"
#include "testkit/harness/GuiTest.h"
#include "tests/gui/ForcedSizeChecks.h"
#include "tests/gui/InsistingWindowManager.h"

using namespace guitest;
using namespace forced_size;

namespace {

constexpr int kScale = 2;
constexpr Size kForm{688 * kScale, 483 * kScale};

// The resource asks for scale 2, and the screen has room for it: 1376 x 966 fits in 1600 x 1200.
// Without icewm the test brings its own window manager or none.
XServer::Options HighDensityServer(bool icewm) {
  XServer::Options options = serverOptionsForCurrentTest(/*windowManager=*/icewm);
  if (icewm) options.windowManagerCommand = {"icewm"};
  options.screen = "1600x1200x24";
  options.resources = "Xft.dpi: 192";
  return options;
}

TEST(ScaledForcedResize, UnderIcewmTheFormComesBackToItsScaledSize) {
  XServer server(HighDensityServer(/*icewm=*/true));
  ChildProcess process = server.launch(E2PR4SIM_PATH);
  ClientWindow window = server.waitForWindow(expected::kCaption);
  scaled::WaitForFirstFrame(window, kScale);
  WaitForSize(window, kForm, server.timeout());
  window.focus();
  scaled::ClickButton(window, kScale);
  scaled::WaitForPlot(window, expected::Plot(1), kScale, server.timeout());
  expected::WaitForFocusFrame(window, kScale);
  // Taken only once the plot and the focus frame both show, because the window is compared with
  // this picture after each forced resize.
  const Image before = window.capture("before.png");
  // One size larger than the form and one smaller in both directions, so it has to shrink back as
  // well as grow back.
  for (Size forced : {Size{1500, 1100}, Size{400, 300}}) {
    server.runTool(
        {"xdotool", "windowsize", window.idText(), std::to_string(forced.width), std::to_string(forced.height)});
    WaitForSize(window, kForm, server.timeout());
    WaitForWholeForm(window, before, kForm, server.timeout());
  }
  // A second run shows that the button still answers at its place and the plot is still redrawn
  // after the resizes.
  scaled::ClickButton(window, kScale);
  scaled::WaitForPlot(window, expected::Plot(2), kScale, server.timeout());
}

TEST(ScaledForcedResize, UnderAWindowManagerKeepingItsOwnSizeTheRestIsInTheFormsColour) {
  XServer server(HighDensityServer(/*icewm=*/false));
  const Size insisted{1450, 1050};  // within the screen where the window stands
  // The manager is in place before the program starts, so the window meets the insisted size from
  // the beginning.
  InsistingWindowManager manager(server.displayName(), insisted.width, insisted.height);
  ChildProcess process = server.launch(E2PR4SIM_PATH);
  ClientWindow window = server.waitForWindow(expected::kCaption);
  WaitForSize(window, insisted, server.timeout());
  scaled::WaitForFirstFrame(window, kScale);
  window.focus();
  scaled::ClickButton(window, kScale);
  scaled::WaitForPlot(window, expected::Plot(1), kScale, server.timeout());
  // Two strips cover everything outside the form without overlapping: 74 x 1050 to its right, from
  // x 1376 down the full height, and 1376 x 84 below it, from y 966. Both must pass in the same
  // attempt.
  waitUntil("the rest of the window to be painted in the form's colour", server.timeout(), [&] {
    return AllFormColour(window.grab({kForm.width, 0, insisted.width - kForm.width, insisted.height})) &&
           AllFormColour(window.grab({0, kForm.height, kForm.width, insisted.height - kForm.height}));
  });
}

}  // namespace
