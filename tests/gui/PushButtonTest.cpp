// The run button as a desktop push button, in a real window: which presses
// run and which do not, counted on the plot. Runs are deterministic and each
// shows its own picture, so the plot after the one press that must run tells
// how many runs happened before it.

#include <chrono>
#include <string>
#include <thread>

#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiTest.h"

using namespace guitest;

namespace {

using expected::kButtonCentreX;
using expected::kButtonCentreY;

class PushButton : public ::testing::Test {
 protected:
  void Xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), "xdotool");
    session.server.runTool(args);
  }
  void Hold(std::chrono::milliseconds time) const { std::this_thread::sleep_for(time); }
  // A left click on the button: the press that must run.
  void ClickToRun(int run) const {
    session.window.click(kButtonCentreX, kButtonCentreY);
    session.WaitForPlot(expected::Plot(run));
  }
  static Rect ButtonRect() {
    return {expected::kButtonLeft, expected::kButtonTop, expected::kButtonWidth, expected::kButtonHeight};
  }
  Image Button() const { return session.window.grab(ButtonRect()); }

  RunningProgram session{guitest::serverOptionsForCurrentTest(), E2PR4SIM_PATH};
};

TEST_F(PushButton, RightAndMiddleClicksDoNotRun) {
  session.window.focus();
  for (int i = 0; i < 5; ++i)
    for (int button : {3, 2}) session.window.click(kButtonCentreX, kButtonCentreY, button);
  ClickToRun(1);
}

TEST_F(PushButton, SpaceHeldDownShowsPressedAndRunsOnceWhenReleased) {
  session.window.focus();  // the X input focus only: the button was never clicked
  expected::WaitForFocusFrame(session.window);
  const Image released = Button();
  Xdotool({"keydown", "space"});
  waitUntil("the button to show pressed", session.server.timeout(),
            [&] { return CountDifferences(released, Button()) > 0; });
  Hold(std::chrono::milliseconds(1500));  // long enough for many key repeats
  EXPECT_EQ(expected::PlotDifferences(expected::Plot(0), expected::GrabPlot(session.window)), 0)
      << "holding space down runs nothing yet";
  Xdotool({"keyup", "space"});
  session.WaitForPlot(expected::Plot(1));
  ClickToRun(2);
  session.window.waitForImage(ButtonRect(), released);  // the button shows released again
  EXPECT_EQ(CountDifferences(released, Button()), 0) << "and stays so";
}

TEST_F(PushButton, APressReleasedOffTheButtonDoesNotRun) {
  session.window.focus();
  const std::string id = session.window.idText(), x = std::to_string(kButtonCentreX);
  // Each press moves off and releases in one quick go, as a hurried user does.
  for (int i = 0; i < 8; ++i)
    Xdotool({"mousemove", "--window", id, x, std::to_string(kButtonCentreY), "mousedown", "1", "mousemove", "--window",
             id, x, std::to_string(expected::kButtonTop - 60), "mouseup", "1"});
  ClickToRun(1);
}

TEST_F(PushButton, APressThatMovesOffAndBackBeforeReleaseRuns) {
  session.window.focus();
  session.window.moveMouse(kButtonCentreX, kButtonCentreY);
  Xdotool({"mousedown", "1"});
  session.window.moveMouse(kButtonCentreX, expected::kButtonTop - 60);
  session.window.moveMouse(kButtonCentreX + 10, kButtonCentreY);
  Xdotool({"mouseup", "1"});
  session.WaitForPlot(expected::Plot(1));
  ClickToRun(2);
}

TEST(PushButtonWithWindowManager, SpaceRunsFromTheFirstShowOn) {
  RunningProgram session(guitest::serverOptionsForCurrentTest(/*windowManager=*/true), E2PR4SIM_PATH);
  session.window.focus();
  session.window.key("space");
  session.WaitForPlot(expected::Plot(1));
  session.window.click(kButtonCentreX, kButtonCentreY);
  session.WaitForPlot(expected::Plot(2));
}

}  // namespace
