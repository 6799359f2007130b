// The window's keys beside the button (Ctrl+S, Ctrl+C, F1, Ctrl+Q), and the
// headless exporter's picture against the window's plot.

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/PlotBuffer.h"
#include "app/Run.h"
#include "app/RunText.h"
#include "tests/files/ScratchFolder.h"
#include "tests/gui/ExpectedPicture.h"
#include "tests/harness/GuiTest.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

// The program started in `folder` as its current directory, its first frame shown and the window focused.
struct ProgramIn {
  explicit ProgramIn(const fs::path& folder)
      : server(serverOptionsForCurrentTest()),
        process(server.launch("/bin/sh", {"-c", "cd \"$1\" && exec \"$2\"", "sh", folder.string(), E2PR4SIM_PATH})),
        window(server.waitForWindow(expected::kCaption)) {
    expected::WaitForFirstFrame(window);
    window.focus();
  }
  void Press(int runsAfter) const {
    window.key("c");
    expected::WaitForPlot(window, expected::Plot(runsAfter), server.timeout());
  }
  // Waits until the window's picture stays the same for a while: a key press
  // shows the button down for a moment after the run is drawn.
  Image Settled() const {
    const Rect client = window.geometry();
    Image last = window.grab({0, 0, client.width, client.height});
    waitUntil("the window's picture to settle", server.timeout(), [&] {
      std::this_thread::sleep_for(Millis{250});
      Image now = window.grab({0, 0, client.width, client.height});
      const bool same = CountDifferences(now, last) == 0;
      last = std::move(now);
      return same;
    });
    return last;
  }
  // Answers the save dialog with its proposal.
  void AcceptSaveDialog() const {
    const ClientWindow dialog = server.waitForWindow("Save Picture");
    dialog.waitUntilViewable();
    dialog.focus();
    dialog.key("Return");
    dialog.waitUntilGone();
  }

  XServer server;
  ChildProcess process;
  ClientWindow window;
};

// A PNG file as RGB pixels, decoded by ImageMagick.
Image ReadPicture(const XServer& server, const fs::path& png) {
  const fs::path ppm = server.scratchDir() / "picture.ppm";
  server.runTool({kImageMagickConvert, "png:" + png.string(), "-alpha", "off", "-depth", "8", "ppm:" + ppm.string()});
  return Image::readPpm(ppm);
}

// What another client reads from a selection; nothing when no program offers it.
std::optional<std::string> Selection(const XServer& server, const char* which) {
  try {
    return server.runTool({"xclip", "-o", "-selection", which}).out;
  } catch (const HarnessError&) {
    return std::nullopt;
  }
}

std::string FirstRunLines() {
  TPlotBuffer plot;
  TRunRecord run;
  TRunSeries().Next(run, plot.ScanTable());
  return RunLines(run.rawBits, run.precodedBits, run.nrziBits, run.sampledValues);
}

}  // namespace

TEST(WindowKeys, CtrlSSavesTheClientAreaAsCapturedEvenWhileTheWindowIsCovered) {
  ScratchFolder folder;
  ProgramIn program(folder.path());
  program.Press(1);
  program.Settled();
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
  program.AcceptSaveDialog();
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

TEST(WindowKeys, SavingIntoAReadOnlyFolderShowsTheErrorBoxAndTheProgramGoesOn) {
  ScratchFolder scratch;
  ReadOnlyFolder folder(scratch.path());
  ASSERT_TRUE(folder.usable()) << "cannot make a folder read-only here";
  ProgramIn program(folder.path());
  program.window.key("ctrl+s");
  program.AcceptSaveDialog();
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
  program.Press(1);
  program.window.key("ctrl+q");
  EXPECT_EQ(program.process.waitForExit(), 0);
}

TEST(WindowKeys, CtrlCCopiesTheRunToClipboardAndPrimarySelectionButNothingBeforeTheFirstRun) {
  ScratchFolder folder;
  ProgramIn program(folder.path());
  program.window.key("ctrl+c");
  program.Press(1);  // handled after the Ctrl+C: that one has been seen by now
  EXPECT_EQ(Selection(program.server, "clipboard"), std::nullopt);
  EXPECT_EQ(Selection(program.server, "primary"), std::nullopt);

  program.window.key("ctrl+c");
  const std::string expected = FirstRunLines();
  std::optional<std::string> clipboard;
  waitUntil("the run on the clipboard", program.server.timeout(),
            [&] { return (clipboard = Selection(program.server, "clipboard")) == expected; },
            [&] { return "clipboard: \"" + clipboard.value_or("(nothing)") + "\""; }, Millis{50});
  EXPECT_EQ(Selection(program.server, "primary"), expected);
}

TEST(WindowKeys, F1ShowsTheAboutBoxWhichReturnAndEscapeClose) {
  ScratchFolder folder;
  ProgramIn program(folder.path());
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
  program.Press(1);
}

TEST(WindowKeys, EscapeLeavesTheWindowOpenAndCtrlQQuitsWithZero) {
  ScratchFolder folder;
  ProgramIn program(folder.path());
  program.window.key("Escape");
  program.Press(1);  // handled after the Escape
  EXPECT_TRUE(program.window.exists());
  program.window.key("ctrl+q");
  EXPECT_EQ(program.process.waitForExit(), 0);
}

TEST(ExportedPicture, RunOneIsThePlotTheWindowShowsAfterOnePress) {
  ScratchFolder folder;
  ProgramIn program(folder.path());
  program.Press(1);
  const Image shown = expected::GrabPlot(program.window);
  ChildProcess exporter = program.server.launch(E2PR4SIM_PATH, {"--export", (folder / "export").string()});
  ASSERT_EQ(exporter.waitForExit(), 0) << exporter.readStderr();
  const Image exported = ReadPicture(program.server, folder / "export" / "run-0001.png");
  EXPECT_EQ(expected::PlotDifferences(exported, shown), 0) << "outside the button, which lies over the plot";
  EXPECT_EQ(CountDifferences(exported, expected::Plot(1)), 0) << "everywhere, against the model's picture";
}
