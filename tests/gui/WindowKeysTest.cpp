// The window's keys beside the button (Ctrl+S, Ctrl+C, F1, Ctrl+Q), and the
// headless exporter's picture against the window's plot.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/text/RunText.h"
#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/Run.h"
#include "testkit/ExpectedPicture.h"
#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiTest.h"
#include "tests/files/ScratchFolder.h"
#include "tests/gui/SavingSteps.h"

using namespace guitest;
using saving::AcceptSaveDialog;
using saving::ReadPicture;
namespace fs = std::filesystem;

namespace {

// The program started through the shell with `folder` as its current directory.
RunningProgram StartedIn(const fs::path& folder, bool windowManager = false) {
  return RunningProgram(serverOptionsForCurrentTest(windowManager), "/bin/sh",
                        {"-c", "cd \"$1\" && exec \"$2\"", "sh", folder.string(), E2PR4SIM_PATH});
}

// One press of the button with C, and the wait for run `runsAfter` on the plot.
void Press(const RunningProgram& program, int runsAfter) {
  program.Press("c");
  program.WaitForPlot(expected::Plot(runsAfter));
}

// Sends `key`, then presses the button: once the run after it shows, the key has been handled.
void KeyThenPress(const RunningProgram& program, const std::string& key) {
  program.window.key(key);
  Press(program, 1);
}

// What another client reads from a selection; nothing when no program offers it.
std::optional<std::string> Selection(const XServer& server, const char* which) {
  try {
    return server.runTool({"xclip", "-o", "-selection", which}).out;
  } catch (const HarnessError&) {
    return std::nullopt;
  }
}

// The lines Ctrl+C copies after run `number` (1 is the first after start).
std::string RunLinesOf(int number) {
  TPlotBuffer plot;
  TRunRecord run;
  TRunSeries series;
  for (int i = 0; i < number; ++i) series.Next(run, plot.ScanTable());
  return RunLines(run.rawBits, run.precodedBits, run.nrziBits, run.sampledValues);
}

std::string FirstRunLines() { return RunLinesOf(1); }

// Waits until another client reads `expected` from the selection `which`.
void WaitForSelection(const XServer& server, const char* which, const std::string& expected) {
  std::optional<std::string> shown;
  waitUntil(
      std::string("the run on the ") + which, server.timeout(),
      [&] { return (shown = Selection(server, which)) == expected; },
      [&] { return std::string(which) + ": \"" + shown.value_or("(nothing)") + "\""; }, Millis{50});
}

}  // namespace

TEST(WindowKeys, CtrlSSavesTheClientAreaAsCapturedEvenWhileTheWindowIsCovered) {
  ScratchFolder folder;
  RunningProgram program = StartedIn(folder.path());
  program.window.focus();
  Press(program, 1);
  saving::WaitUntilSettled(program.window, program.server);
  const Image shown = program.window.capture("window.png");

  // Another client's window over the whole client area: a grab of the screen would show it.
  const Rect client = program.window.geometry();
  ChildProcess cover = program.server.launch(
      "/usr/bin/xlogo", {"-geometry", "688x483+" + std::to_string(client.x) + "+" + std::to_string(client.y)});
  program.server.waitForWindow("xlogo").waitUntilViewable();
  waitUntil("the window covered", program.server.timeout(), [&] {
    return CountDifferences(program.window.grab({0, 0, client.width, client.height}), shown) > 0;
  });

  program.window.focus();
  program.window.key("ctrl+s");
  AcceptSaveDialog(program.server);
  const fs::path saved = folder / "e2pr4sim-run-1.png";
  waitUntil("the saved picture", program.server.timeout(), [&] { return fs::exists(saved); });
  EXPECT_EQ(Listing(folder.path()), std::set<std::string>{"e2pr4sim-run-1.png"}) << "no temporary file is left";
  fs::copy_file(saved, program.server.artifactsDir() / "saved.png", fs::copy_options::overwrite_existing);
  const Image picture = ReadPicture(program.server, saved);
  ASSERT_EQ(picture.width(), 688);
  ASSERT_EQ(picture.height(), 483);
  EXPECT_EQ(CountDifferences(picture, shown), 0);
  program.window.focus();
  program.window.key("ctrl+q");
  EXPECT_EQ(program.process.waitForExit(), 0);
}

TEST(WindowKeys, CtrlSWhileMinimisedSavesTheWindowAsItShowsWithoutTheFocus) {
  ScratchFolder folder;
  RunningProgram program = StartedIn(folder.path(), /*windowManager=*/true);
  Press(program, 1);
  // Another client takes the focus, away from the window: the button loses its focus frame, as it
  // does when the window is minimised.
  ChildProcess other = program.server.launch("/usr/bin/xlogo", {"-geometry", "100x100+0+0"});
  const ClientWindow logo = program.server.waitForWindow("xlogo");
  logo.waitUntilViewable();
  logo.focus();
  saving::WaitUntilSettled(program.window, program.server);
  const Image shown = program.window.capture("window-unfocused.png");

  program.window.minimize();
  program.server.runTool({"xdotool", "key", "--window", program.window.idText(), "ctrl+s"});
  AcceptSaveDialog(program.server);
  const fs::path saved = folder / "e2pr4sim-run-1.png";
  waitUntil("the saved picture", program.server.timeout(), [&] { return fs::exists(saved); });
  fs::copy_file(saved, program.server.artifactsDir() / "saved.png", fs::copy_options::overwrite_existing);
  EXPECT_TRUE(program.window.isIconic()) << "still minimised when it was saved";
  EXPECT_EQ(CountDifferences(ReadPicture(program.server, saved), shown), 0);
}

TEST(WindowKeys, SavingIntoAReadOnlyFolderShowsTheErrorBoxAndTheProgramGoesOn) {
  ScratchFolder scratch;
  ReadOnlyFolder folder(scratch.path());
  ASSERT_TRUE(folder.usable()) << "cannot make a folder read-only here";
  RunningProgram program = StartedIn(folder.path());
  program.window.focus();
  program.window.key("ctrl+s");
  AcceptSaveDialog(program.server);
  const ClientWindow box = program.server.waitForWindow("e2pr4sim");
  box.waitUntilViewable();
  box.capture("error-box.png");
  waitUntil("the error on standard error", program.server.timeout(),
            [&] { return program.process.readStderr().find("e2pr4sim-run-0.png") != std::string::npos; });
  box.focus();
  box.key("Return");
  box.waitUntilGone();
  EXPECT_TRUE(Listing(folder.path()).empty()) << "nothing, not even a temporary file";
  program.window.focus();
  Press(program, 1);
  program.window.key("ctrl+q");
  EXPECT_EQ(program.process.waitForExit(), 0);
}

TEST(WindowKeys, CtrlCCopiesTheRunToClipboardAndPrimarySelectionButNothingBeforeTheFirstRun) {
  ScratchFolder folder;
  RunningProgram program = StartedIn(folder.path());
  program.window.focus();
  KeyThenPress(program, "ctrl+c");
  EXPECT_EQ(Selection(program.server, "clipboard"), std::nullopt);
  EXPECT_EQ(Selection(program.server, "primary"), std::nullopt);

  program.window.key("ctrl+c");
  const std::string expected = FirstRunLines();
  WaitForSelection(program.server, "clipboard", expected);
  EXPECT_EQ(Selection(program.server, "primary"), expected);
}

// A reader that asks for the copied lines and is gone before they are written
// (its window destroyed, or its whole connection closed), or that names no
// property for them, is no fault of the program's: it goes on answering the
// next reader, runs and copies again.
TEST(WindowKeys, ACarelessSelectionReaderLeavesTheProgramRunningAndCopying) {
  ScratchFolder folder;
  RunningProgram program = StartedIn(folder.path());
  program.window.focus();
  Press(program, 1);
  program.window.key("ctrl+c");
  const std::string first = FirstRunLines();
  WaitForSelection(program.server, "clipboard", first);
  struct TReader {
    const char* selection;  // as the reader names it
    const char* xclipName;  // as xclip does
    const char* how;        // its window destroyed, its connection closed, or no property named
  };
  for (const TReader& reader :
       {TReader{"CLIPBOARD", "clipboard", "destroy"}, TReader{"CLIPBOARD", "clipboard", "disconnect"},
        TReader{"CLIPBOARD", "clipboard", "no-property"}, TReader{"PRIMARY", "primary", "destroy"},
        TReader{"PRIMARY", "primary", "disconnect"}, TReader{"PRIMARY", "primary", "no-property"}}) {
    SCOPED_TRACE(std::string(reader.selection) + ", " + reader.how);
    program.server.runTool({SELECTION_READER_PROBE, reader.selection, reader.how});
    EXPECT_EQ(Selection(program.server, reader.xclipName), first) << "the next reader is answered";
    ASSERT_TRUE(program.process.running()) << program.process.readStderr();
  }
  program.window.focus();
  Press(program, 2);
  program.window.key("ctrl+c");
  WaitForSelection(program.server, "primary", RunLinesOf(2));
  EXPECT_EQ(program.process.readStderr(), "");
}

TEST(WindowKeys, F1ShowsTheAboutBoxWhichReturnAndEscapeClose) {
  ScratchFolder folder;
  RunningProgram program = StartedIn(folder.path());
  program.window.focus();
  for (const char* closing : {"Return", "Escape"}) {
    program.window.key("F1");
    const ClientWindow about = program.server.waitForWindow("About E2PR4 Signal Simulator");
    about.waitUntilViewable();
    about.capture(std::string("about-") + closing + ".png");
    about.focus();
    about.key(closing);
    about.waitUntilGone();
    EXPECT_TRUE(program.process.running()) << closing << " closes the box, not the program";
    program.window.focus();
  }
  Press(program, 1);
}

TEST(WindowKeys, EscapeLeavesTheWindowOpenAndCtrlQQuitsWithZero) {
  ScratchFolder folder;
  RunningProgram program = StartedIn(folder.path());
  program.window.focus();
  KeyThenPress(program, "Escape");
  EXPECT_TRUE(program.window.exists());
  program.window.key("ctrl+q");
  EXPECT_EQ(program.process.waitForExit(), 0);
}

TEST(ExportedPicture, RunOneIsThePlotTheWindowShowsAfterOnePress) {
  ScratchFolder folder;
  RunningProgram program = StartedIn(folder.path());
  program.window.focus();
  Press(program, 1);
  const Image shown = expected::GrabPlot(program.window);
  ChildProcess exporter = program.server.launch(E2PR4SIM_PATH, {"--export", (folder / "export").string()});
  ASSERT_EQ(exporter.waitForExit(), 0) << exporter.readStderr();
  const Image exported = ReadPicture(program.server, folder / "export" / "run-0001.png");
  EXPECT_EQ(expected::PlotDifferences(exported, shown), 0) << "outside the button, which lies over the plot";
  EXPECT_EQ(CountDifferences(exported, expected::Plot(1)), 0) << "everywhere, against the model's picture";
}
