// The fixed-size form under window managers that force another size: icewm,
// which applies any client's size request, and a stand-in that keeps its own
// size whatever is asked. The form comes back to its size where it can, and
// otherwise shows at its place with the rest in the form's colour, without
// fighting the window manager.

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiTest.h"
#include "tests/gui/ForcedSizeChecks.h"
#include "tests/gui/FullscreenRequest.h"
#include "tests/gui/InsistingWindowManager.h"

using namespace guitest;
using namespace forced_size;

namespace {

constexpr int kClientWidth = 688, kClientHeight = 483;
constexpr Size kForm{kClientWidth, kClientHeight};

// User plus system processor time of a running process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}

XServer::Options WithIcewm() {
  XServer::Options options = serverOptionsForCurrentTest(/*windowManager=*/true);
  options.windowManagerCommand = {"icewm"};
  return options;
}

// Presses the button once and keeps the window's picture of that run.
Image ShowFirstRun(const RunningProgram& program) {
  const ClientWindow& window = program.window;
  window.focus();
  window.click(expected::kButtonCentreX, expected::kButtonCentreY);
  expected::WaitForPlot(window, expected::Plot(1), program.server.timeout());
  expected::WaitForFocusFrame(window);
  return window.capture("before.png");
}

TEST(ForcedResize, UnderIcewmTheFormComesBackToItsSizeAfterEveryForcedOne) {
  RunningProgram program(WithIcewm(), E2PR4SIM_PATH);
  const ClientWindow& window = program.window;
  const Image before = ShowFirstRun(program);
  for (Size forced : {Size{900, 700}, Size{200, 100}, Size{700, 490}}) {
    program.server.runTool(
        {"xdotool", "windowsize", window.idText(), std::to_string(forced.width), std::to_string(forced.height)});
    WaitForSize(window, kForm, program.server.timeout());
    expected::WaitForPlot(window, expected::Plot(1), program.server.timeout());
    WaitForWholeForm(window, before, kForm, program.server.timeout());
  }
  window.click(expected::kButtonCentreX, expected::kButtonCentreY);
  expected::WaitForPlot(window, expected::Plot(2), program.server.timeout());
}

TEST(ForcedResize, UnderIcewmFullscreenShowsTheFormAtItsPlaceAndLeavingItRestoresTheSize) {
  RunningProgram program(WithIcewm(), E2PR4SIM_PATH);
  const ClientWindow& window = program.window;
  const Image before = ShowFirstRun(program);
  RequestFullscreen(program.server.displayName(), window.id(), true);
  waitUntil("the window to go fullscreen", program.server.timeout(), [&] {
    const Rect now = window.geometry();
    return now.width > kClientWidth && now.height > kClientHeight;
  });
  const Rect full = window.geometry();
  waitUntil("the form at its place and the rest in the form's colour", program.server.timeout(), [&] {
    return ShowsForm(window, before, kForm) &&
           AllFormColour(window.grab({kClientWidth, 0, full.width - kClientWidth, full.height})) &&
           AllFormColour(window.grab({0, kClientHeight, kClientWidth, full.height - kClientHeight}));
  });
  window.capture("fullscreen.png");
  RequestFullscreen(program.server.displayName(), window.id(), false);
  WaitForSize(window, kForm, program.server.timeout());
  WaitForWholeForm(window, before, kForm, program.server.timeout());
}

TEST(ForcedResize, AWindowManagerThatKeepsItsOwnSizeIsAskedOnceAndTheRestIsPaintedInTheFormsColour) {
  XServer server{serverOptionsForCurrentTest()};
  const Size insisted{900, 700};
  InsistingWindowManager manager(server.displayName(), insisted.width, insisted.height);
  ChildProcess process = server.launch(E2PR4SIM_PATH);
  ClientWindow window = server.waitForWindow(expected::kCaption);
  WaitForSize(window, insisted, server.timeout());
  expected::WaitForFirstFrame(window);
  window.focus();
  window.click(expected::kButtonCentreX, expected::kButtonCentreY);
  expected::WaitForPlot(window, expected::Plot(1), server.timeout());

  // Whatever the program asks for now has been asked; over the next second
  // it asks nothing more and uses (almost) no processor time.
  const int asked = manager.sizeRequests();
  const double cpuBefore = CpuSeconds(process.pid());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LT(CpuSeconds(process.pid()) - cpuBefore, 0.2) << "the program is busy against the window manager";
  EXPECT_EQ(manager.sizeRequests(), asked);
  EXPECT_LE(asked, 2) << "asked for its own size back more than once per forced size";
  EXPECT_EQ(window.geometry().width, insisted.width);

  waitUntil("the rest of the window to be painted in the form's colour", server.timeout(), [&] {
    return AllFormColour(window.grab({kClientWidth, 0, insisted.width - kClientWidth, insisted.height})) &&
           AllFormColour(window.grab({0, kClientHeight, kClientWidth, insisted.height - kClientHeight}));
  });
  window.capture("insisted.png");
  window.click(expected::kButtonCentreX, expected::kButtonCentreY);
  expected::WaitForPlot(window, expected::Plot(2), server.timeout());
}

}  // namespace
