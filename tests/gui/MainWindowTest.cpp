// The program in a real window under a private X server.

#include <chrono>
#include <thread>

#include "testkit/ExpectedPicture.h"
#include "testkit/GoldenRuns.h"
#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiTest.h"
#include "tests/gui/TextCells.h"

using namespace guitest;

namespace {

// Gives an unwanted effect time to appear, for tests that expect nothing to happen and so have no
// change to wait for.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

}  // namespace

TEST(MainWindow, FixedCentredWindowShowingTheStartUpFrame) {
  RunningProgram session(serverOptionsForCurrentTest(), E2PR4SIM_PATH);
  EXPECT_EQ(session.window.caption(), expected::kCaption);
  const Rect client = session.window.geometry();
  EXPECT_EQ(client.width, 688);
  EXPECT_EQ(client.height, 483);
  // The window must be centred on the screen: on one 1280 pixels wide, for example, its left edge
  // belongs at (1280 - 688) / 2 = 296.
  EXPECT_EQ(client.x, (session.server.screenWidth() - 688) / 2);
  EXPECT_EQ(client.y, (session.server.screenHeight() - 483) / 2);
  const SizeHints hints = session.window.sizeHints();
  // Both hints are dereferenced below, so a missing one has to end the test here. Equal minimum
  // and maximum sizes tell a window manager that the window cannot be resized.
  ASSERT_TRUE(hints.min && hints.max);
  EXPECT_EQ(*hints.min, (Size{688, 483}));
  EXPECT_EQ(*hints.max, (Size{688, 483}));
  // The program's icon and window class, for the window manager and the task bar.
  const std::string icon = session.server.runTool({"xprop", "-id", session.window.idText(), "_NET_WM_ICON"}).out;
  EXPECT_NE(icon.find("Icon (32 x 32)"), std::string::npos) << icon.substr(0, 200);
  const std::string windowClass = session.server.runTool({"xprop", "-id", session.window.idText(), "WM_CLASS"}).out;
  EXPECT_NE(windowClass.find("\"e2pr4sim\""), std::string::npos) << windowClass;
  // The plot shows buffer 0 unscaled at (40, 40), in the palette's exact colours.
  session.WaitForPlot(expected::Plot(0));
  const Image shot = session.window.capture("start-up.png");
  EXPECT_FALSE(HasText(shot, kRawLine)) << "nothing is printed before the first press";
  EXPECT_FALSE(HasText(shot, kSampledLine));
}

TEST(MainWindow, EveryWayOfPressingTheButtonRunsExactlyOneRun) {
  RunningProgram session(serverOptionsForCurrentTest(), E2PR4SIM_PATH);
  int runs = 0;
  // All four presses go to the same process, so the expected picture moves on with each: the click
  // must give Plot(1) and the last key Plot(4).
  for (const char* how : {"click", "space", "alt+c", "c"}) {
    session.Press(how);
    session.WaitForPlot(expected::Plot(++runs));
  }
  Pause();  // a second run from the last key would show up by now
  // Compared once after the pause instead of waited for: a wait could accept Plot(4) just before a
  // fifth run replaced it.
  EXPECT_EQ(expected::PlotDifferences(expected::Plot(4), expected::GrabPlot(session.window)), 0);
}

TEST(MainWindow, EscapeLeavesItOpenAndClosingEndsTheProcessWithZero) {
  RunningProgram session(serverOptionsForCurrentTest(), E2PR4SIM_PATH);
  session.window.focus();
  session.window.key("Escape");
  Pause();
  // Window and process are checked separately, since a process can outlive its window.
  EXPECT_TRUE(session.window.exists());
  EXPECT_TRUE(session.process.running());
  session.window.close();
  EXPECT_EQ(session.process.waitForExit(), 0);
}

TEST(MainWindow, TheFirstRunPrintsItsFourSequencesAtTheirPoints) {
  RunningProgram session(serverOptionsForCurrentTest(), E2PR4SIM_PATH);
  session.Press("click");
  session.WaitForPlot(expected::Plot(1));
  const Image shot = session.window.capture("first-run.png");
  // Plot(0) is the start-up frame, while kRuns starts with the first run, so Plot(1) belongs to
  // kRuns[0].
  const golden::Run& run = golden::kRuns[0];
  struct Line {
    TextLine at;
    std::string symbols;
  };
  const Line lines[] = {
      {kRawLine, run.raw},
      {kPrecodedLine, run.precoded},
      {kNrziLine, run.nrzi},
      {kSampledLine, SampledSymbols(run.sampled)},
  };
  for (const Line& line : lines) {
    EXPECT_TRUE(HasText(shot, line.at));
    // Compares which cells look alike, not the shapes of the glyphs: the symbols "0110" and four
    // cells drawn from them both read "abba".
    EXPECT_EQ(CellPattern(LineCells(shot, line.at)), SymbolPattern(line.symbols))
        << "line at (" << line.at.x << ", " << line.at.y << ")";
  }
  // A negative sample is its magnitude's digit under a bar: -2 differs from 2 only above the digit.
  const Image sampled = LineCells(shot, kSampledLine);
  // Indexes of a -2 and a 2 in the first run's sampled line. With cells 7 pixels wide, they start
  // at x = 56 and x = 70.
  const int minusTwo = 8, plusTwo = 10;
  int differingRows = 0, lowestDifference = -1;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (sampled.pixel(minusTwo * kCellWidth + x, y) != sampled.pixel(plusTwo * kCellWidth + x, y)) {
        ++differingRows;
        // y grows downwards, so the maximum is the lowest row in which the two cells differ.
        lowestDifference = std::max(lowestDifference, y);
      }
  // Needed beside the next check: two identical cells would leave lowestDifference at -1, which is
  // also less than 4.
  EXPECT_GT(differingRows, 0);
  EXPECT_LT(lowestDifference, 4) << "the bar stands at the top of the cell";
}

TEST(MainWindow, ARestartedProgramShowsTheSameFirstRun) {
  Image first, second;
  for (Image* shot : {&first, &second}) {
    // Built anew in each pass, so the second picture comes from a new process on a new server.
    RunningProgram session(serverOptionsForCurrentTest(), E2PR4SIM_PATH);
    session.Press("click");
    session.WaitForPlot(expected::Plot(1));
    expected::WaitForFocusFrame(session.window);  // the press gave the window the focus
    *shot = session.window.capture("first-run.png");
    session.window.close();
    EXPECT_EQ(session.process.waitForExit(), 0);
  }
  // The same run, the same text and picture: every pixel of the client area.
  EXPECT_EQ(CountDifferences(first, second), 0);
}

TEST(MainWindowWithWindowManager, NoMaximiseNoResizeAndNothingLostByMinimising) {
  RunningProgram session(serverOptionsForCurrentTest(/*windowManager=*/true), E2PR4SIM_PATH);
  for (const std::string& action : session.window.allowedActions()) {
    EXPECT_NE(action, "_NET_WM_ACTION_MAXIMIZE_HORZ");
    EXPECT_NE(action, "_NET_WM_ACTION_MAXIMIZE_VERT");
    EXPECT_NE(action, "_NET_WM_ACTION_RESIZE");
  }
  session.window.requestResize(800, 600);
  // A refused resize brings no change to wait for, so the size is read after a fixed delay.
  Pause();
  EXPECT_EQ(session.window.geometry().width, 688);
  EXPECT_EQ(session.window.geometry().height, 483);

  session.Press("click");
  session.WaitForPlot(expected::Plot(1));
  expected::WaitForFocusFrame(session.window);
  // Taken only once the focus frame shows, because the restored window has the focus too and must
  // match this picture pixel for pixel.
  const Image before = session.window.capture("before-minimise.png");
  session.window.minimize();
  EXPECT_TRUE(session.window.isIconic());
  session.window.restore();
  session.WaitForPlot(expected::Plot(1));
  // The window manager gives the restored window the focus, which it draws after its first repaint.
  session.window.waitForImage({0, 0, before.width(), before.height()}, before);
  const Image after = session.window.capture("after-restore.png");
  // Checking line by line first lets a failure point to the text that was lost; the comparison of
  // whole pictures below covers the rest of the window.
  for (TextLine line : {kRawLine, kPrecodedLine, kNrziLine, kSampledLine}) {
    EXPECT_TRUE(HasText(after, line)) << "the run's text survives a full repaint";
    EXPECT_EQ(CellPattern(LineCells(after, line)), CellPattern(LineCells(before, line)));
  }
  EXPECT_EQ(CountDifferences(before, after), 0);
  session.window.close();
  EXPECT_EQ(session.process.waitForExit(), 0);
}
