// The whole program as a user meets it: a window manager running, three
// presses made three different ways, minimise and restore, Escape, close,
// and a second start that shows the same first run again.

#include <array>
#include <chrono>
#include <thread>

#include "testkit/ExpectedPicture.h"
#include "testkit/GoldenRuns.h"
#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiTest.h"
#include "tests/gui/TextCells.h"

using namespace guitest;

namespace {

void ExpectRunText(const Image& shot, const golden::Run& run, int number) {
  const std::pair<TextLine, std::string> lines[] = {{kRawLine, run.raw},
                                                    {kPrecodedLine, run.precoded},
                                                    {kNrziLine, run.nrzi},
                                                    {kSampledLine, SampledSymbols(run.sampled)}};
  for (const auto& [at, symbols] : lines)
    EXPECT_EQ(CellPattern(LineCells(shot, at)), SymbolPattern(symbols))
        << "run " << number << ", line at (" << at.x << ", " << at.y << ")";
}

// The window once it shows run `run` (0: the start-up frame); after a press, once it has drawn the
// focus the press gave it too.
Image CaptureRun(const RunningProgram& session, int run, const std::string& name) {
  session.WaitForPlot(expected::Plot(run));
  if (run > 0) expected::WaitForFocusFrame(session.window);
  return session.window.capture(name);
}

}  // namespace

TEST(EndToEnd, TheWholeProgramAsAUserMeetsIt) {
  Image firstRunOfFirstStart;
  {
    RunningProgram session(serverOptionsForCurrentTest(/*windowManager=*/true), E2PR4SIM_PATH);
    // Start-up: centred, fixed 688 x 483, no maximise, the frame alone and no text.
    const Rect client = session.window.geometry();
    EXPECT_EQ((Size{client.width, client.height}), (Size{688, 483}));
    EXPECT_NEAR(client.x + client.width / 2, session.server.screenWidth() / 2, 1);
    EXPECT_NEAR(client.y + client.height / 2, session.server.screenHeight() / 2, 20) << "centred, title bar aside";
    for (const std::string& action : session.window.allowedActions())
      EXPECT_EQ(action.find("MAXIMIZE"), std::string::npos) << action;
    session.window.requestResize(900, 700);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(session.window.geometry().width, 688);
    EXPECT_EQ(session.window.geometry().height, 483);
    const Image startUp = CaptureRun(session, 0, "0-start-up.png");
    for (TextLine line : {kRawLine, kPrecodedLine, kNrziLine, kSampledLine}) EXPECT_FALSE(HasText(startUp, line));

    // Three presses, three ways.
    const char* ways[] = {"click", "alt+c", "space"};
    for (int run = 1; run <= 3; ++run) {
      session.Press(ways[run - 1]);
      const Image shot = CaptureRun(session, run, std::to_string(run) + "-run.png");
      ExpectRunText(shot, golden::kRuns[run - 1], run);
      if (run == 1) firstRunOfFirstStart = shot;
    }

    // Minimise and restore: nothing of the third run is lost.
    const Image before = session.window.capture("4-before-minimise.png");
    session.window.minimize();
    session.window.restore();
    session.WaitForPlot(expected::Plot(3));
    session.window.waitForImage({0, 0, before.width(), before.height()}, before);
    const Image after = session.window.capture("5-after-restore.png");
    ExpectRunText(after, golden::kRuns[2], 3);
    EXPECT_EQ(CountDifferences(before, after), 0);

    // Escape leaves it open; the window manager's close ends it with exit code 0.
    session.window.focus();
    session.window.key("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(session.process.running());
    session.window.close();
    EXPECT_EQ(session.process.waitForExit(), 0);
  }
  // A second start shows the same first run again, to the pixel.
  RunningProgram again(serverOptionsForCurrentTest(/*windowManager=*/true), E2PR4SIM_PATH);
  again.Press("click");
  const Image shot = CaptureRun(again, 1, "6-second-start.png");
  ExpectRunText(shot, golden::kRuns[0], 1);
  EXPECT_EQ(CountDifferences(shot, firstRunOfFirstStart), 0);
  again.window.close();
  EXPECT_EQ(again.process.waitForExit(), 0);
}
