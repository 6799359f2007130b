// The detection window in a real window: its copied lines against the detect
// command, the slicer and the export, its trellis read back from the pixels,
// and the main window's plot beside it.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/DetectionPicture.h"
#include "channel/detectors/Detection.h"
#include "channel/noise/Noise.h"
#include "channel/simulator/Run.h"
#include "testkit/ExpectedPicture.h"
#include "testkit/RunningProgram.h"
#include "testkit/SeriesRuns.h"
#include "testkit/harness/GuiTest.h"
#include "tests/files/ScratchFolder.h"
#include "tests/gui/DetectionSession.h"
#include "tests/gui/SavingSteps.h"

using namespace guitest;
using namespace detection_session;
namespace fs = std::filesystem;

namespace {

// Client-area position of the detection window's picture.
constexpr int kPictureLeft = 90, kPictureTop = 68;

// The raw bits of run `number`, as the copied lines' Raw Data shows them.
std::string SentBits(int number) {
  const TRunRecord run = SeriesRuns(number).back();
  std::string text;
  for (const std::int32_t bit : run.rawBits) text += static_cast<char>('0' + bit);
  return text;
}

// The user bits of the thick path's node squares: the state whose square fills
// its row at each time's column, read from the window's pixels.
std::string ThickPathBits(const Image& shown) {
  namespace dp = detection_picture;
  const Rgb yellow{255, 255, 0};
  std::vector<int> states;
  for (int t = 0; t <= kRunSamples; ++t) {
    const int x = kPictureLeft + dp::ColumnOf(t);
    int found = -1;
    for (int state = 0; state < kTrellisStates; ++state) {
      const int y = kPictureTop + dp::StateRowTop(state);
      bool square = true;
      for (int dy = -dp::kNodeHalf; dy <= dp::kNodeHalf; ++dy) square = square && shown.pixel(x, y + dy) == yellow;
      if (square) found = found < 0 ? state : -2;
    }
    states.push_back(found);
  }
  std::vector<std::uint8_t> precoded;
  for (int t = 1; t <= kBitsPerRun; ++t) {
    if (states[t] < 0) return "no single thick node at time " + std::to_string(t);
    precoded.push_back(static_cast<std::uint8_t>(states[t] & 1));
  }
  return BitText(UserBitsFromPrecoded(precoded));
}

// The user bits of the thick path once it shows `expected` (the window draws a run after the key that
// made it), or what it showed when the server's timeout ran out.
std::string ThickPathShowing(const ClientWindow& window, const XServer& server, const std::string& expected) {
  const Rect client = window.geometry();
  std::string shown;
  try {
    waitUntil("the thick path of the copied lines", server.timeout(), [&] {
      shown = ThickPathBits(window.grab({0, 0, client.width, client.height}));
      return shown == expected;
    });
  } catch (const HarnessError&) {
    // Compared, and reported, by the caller.
  }
  return shown;
}

}  // namespace

TEST(DetectionWindow, WithTheNoiseOffThereAreNoErrorsAndTheThickPathIsTheSentPath) {
  DetectionSession session({"--snr", "12"});
  session.Run();
  session.window.key("n");
  const std::string lines = session.Copy();
  EXPECT_EQ(Field(lines, "SNR"), "off");
  EXPECT_EQ(Field(lines, "Viterbi"), Field(lines, "Raw Data"));
  EXPECT_EQ(Field(lines, "Threshold"), Field(lines, "Raw Data"));
  EXPECT_EQ(Field(lines, "Errors"), "Viterbi 0, Threshold 0");
  EXPECT_EQ(ThickPathShowing(session.window, session.program.server, Field(lines, "Raw Data")),
            Field(lines, "Raw Data"));
}

// The Viterbi line is what `e2pr4sim detect` reads from the copied samples, the
// threshold line the slicer's, and the thick path in the picture decodes to the Viterbi line.
TEST(DetectionWindow, CopiedLinesAgreeWithTheDetectCommandTheSlicerAndTheThickPath) {
  ScratchFolder folder;
  DetectionSession session({"--snr", "6"});
  std::string previous;
  for (int run = 1; run <= 4; ++run) {
    session.Run();
    const std::string lines = session.Copy(previous);
    previous = lines;
    const std::vector<double> samples = Numbers(Field(lines, "Noisy Samples"));
    ASSERT_EQ(samples.size(), std::size_t{kRunSamples});
    const fs::path file = folder.path() / ("run-" + std::to_string(run) + ".txt");
    std::ofstream(file) << Field(lines, "Noisy Samples") << '\n';
    const ToolResult detected = session.program.server.runTool({E2PR4SIM_PATH, "detect", file.string()});
    EXPECT_EQ(Field(detected.out, "Raw Data"), Field(lines, "Viterbi")) << "run " << run;
    const std::span<const double> data(samples.data(), kBitsPerRun);
    EXPECT_EQ(BitText(DetectThreshold(data)), Field(lines, "Threshold")) << "run " << run;
    EXPECT_EQ(ThickPathShowing(session.window, session.program.server, Field(lines, "Viterbi")),
              Field(lines, "Viterbi"))
        << "run " << run;
  }
}

TEST(DetectionWindow, TheTenDecibelNoiseIsTheTwelveDecibelNoiseTimesTheRatioOfSigmas) {
  DetectionSession session({"--snr", "12"});
  session.Run();
  const std::string at12 = session.Copy();
  for (int step = 0; step < 4; ++step) session.window.key("Down");
  const std::string at10 = session.Copy(at12);
  ASSERT_EQ(Field(at10, "SNR"), "10.0 dB");
  const TRunRecord run = FirstSeriesRun();
  std::uint8_t precoded[kRunSamples] = {};
  for (int k = 0; k < kBitsPerRun; ++k) precoded[k] = static_cast<std::uint8_t>(run.precodedBits[k]);
  double clean[kRunSamples];
  TargetSamples(std::span<const std::uint8_t>(precoded), std::span<double>(clean));
  const std::vector<double> noisy12 = Numbers(Field(at12, "Noisy Samples")),
                            noisy10 = Numbers(Field(at10, "Noisy Samples"));
  ASSERT_EQ(noisy12.size(), std::size_t{kRunSamples});
  ASSERT_EQ(noisy10.size(), std::size_t{kRunSamples});
  const double ratio = SigmaForSnrDb(10) / SigmaForSnrDb(12);
  for (int k = 0; k < kRunSamples; ++k) EXPECT_NEAR(noisy10[k] - clean[k], (noisy12[k] - clean[k]) * ratio, 1e-12);
}

// Each of the first 50 runs at 12 dB shows the noisy samples and error counts of
// its row in the export's detect.csv, so their sums agree too.
TEST(DetectionWindow, TheFirstFiftyRunsAt12DbMatchTheExportsDetectCsv) {
  ScratchFolder folder;
  DetectionSession session({"--snr", "12"});
  const ToolResult exported = session.program.server.runTool(
      {E2PR4SIM_PATH, "--export", folder.path().string(), "--runs", "50", "--no-png", "--snr", "12"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  std::ifstream csv(folder.path() / "detect.csv");
  std::string header;
  std::getline(csv, header);
  ASSERT_EQ(header, "run,snr_db,noisy,viterbi,threshold,viterbi_errors,threshold_errors");
  long windowViterbi = 0, windowThreshold = 0, csvViterbi = 0, csvThreshold = 0;
  std::string previous;
  for (int run = 1; run <= 50; ++run) {
    session.Run();
    const std::string lines = session.Copy(previous);
    previous = lines;
    std::string row;
    ASSERT_TRUE(std::getline(csv, row));
    std::vector<std::string> cells;
    std::istringstream cellsIn(row);
    for (std::string cell; std::getline(cellsIn, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 7u) << row;
    EXPECT_EQ(cells[2], Field(lines, "Noisy Samples")) << "run " << run;
    EXPECT_EQ("Viterbi " + cells[5] + ", Threshold " + cells[6], Field(lines, "Errors")) << "run " << run;
    csvViterbi += std::stol(cells[5]);
    csvThreshold += std::stol(cells[6]);
    int v = 0, t = 0;
    std::sscanf(Field(lines, "Errors").c_str(), "Viterbi %d, Threshold %d", &v, &t);
    windowViterbi += v;
    windowThreshold += t;
  }
  EXPECT_EQ(windowViterbi, csvViterbi);
  EXPECT_EQ(windowThreshold, csvThreshold);
  EXPECT_GT(csvThreshold, 0);
}

TEST(DetectionWindow, TheMainPlotStaysPixelExactWhileTheDetectionWindowFollowsRuns) {
  DetectionSession session({"--snr", "12"});
  for (int run = 1; run <= 3; ++run) session.Run();  // WaitForPlot: the exact expected plot
  session.program.window.focus();
  session.program.Press("c");
  session.program.WaitForPlot(expected::Plot(4));
  EXPECT_EQ(expected::PlotDifferences(expected::Plot(4), expected::GrabPlot(session.program.window)), 0);
}

TEST(DetectionWindow, DOpensItEscapeClosesOnlyItAndCtrlQInItQuits) {
  RunningProgram program(DetectionSession::Options(), E2PR4SIM_PATH);
  program.window.focus();
  program.Press("c");
  program.WaitForPlot(expected::Plot(1));
  program.window.key("d");
  ClientWindow detection = program.server.waitForWindow(kTitle);
  detection.waitUntilViewable();
  detection.focus();
  detection.key("ctrl+c");
  waitUntil("the last run's lines", program.server.timeout(), [&] {
    const ToolResult result = program.server.runTool({"xclip", "-o", "-selection", "clipboard"});
    return result.exitCode == 0 && result.out.find("SNR: 12.0 dB") == 0;
  });
  detection.key("Escape");
  waitUntil("the detection window closed", program.server.timeout(),
            [&] { return !detection.exists() || detection.mapState() != MapState::Viewable; });
  EXPECT_EQ(program.window.mapState(), MapState::Viewable);
  program.window.focus();
  program.window.key("d");
  // Shown again, it is a new X window.
  ClientWindow reopened = program.server.waitForWindow(kTitle);
  reopened.waitUntilViewable();
  reopened.focus();
  reopened.key("ctrl+q");
  EXPECT_EQ(program.process.waitForExit(program.server.timeout()), 0);
}

TEST(DetectionWindow, PageKeysMoveTheSnrByThreeAndATypedNumberWithReturnSetsIt) {
  DetectionSession session({"--snr", "12"});
  session.Run();
  session.window.key("Prior");
  std::string lines = session.Copy();
  EXPECT_EQ(Field(lines, "SNR"), "15.0 dB");
  session.window.key("ctrl+a");
  session.window.type("7.5");
  session.window.key("Return");
  lines = session.Copy(lines);
  EXPECT_EQ(Field(lines, "SNR"), "7.5 dB");
  for (int step = 0; step < 4; ++step) session.window.key("Next");
  lines = session.Copy(lines);
  EXPECT_EQ(Field(lines, "SNR"), "0.0 dB") << "stops at 0";
}

// What is typed into the SNR field stays there until Return or Escape: a key
// that cannot be part of a number is refused, never taken for the window's C,
// Space or N. Each case types over the whole field (Ctrl+A) after run 1.
TEST(DetectionWindow, KeysTypedIntoTheSnrFieldStayThere) {
  struct TTyping {
    const char* typed;
    const char* ending;
    const char* snr;  // the SNR line Ctrl+C copies afterwards
  };
  const TTyping cases[] = {
      {"14 ", "Return", "14.0 dB"},   // the space after a digit is refused: no run
      {"inf", "Return", "12.0 dB"},   // nothing of it is a number, and the n leaves the noise on
      {"7.c5n", "Return", "7.5 dB"},  // c and n inside a number: refused
      {"9.5", "Escape", "12.0 dB"},   // Escape drops the typing and keeps the window open
  };
  for (const TTyping& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.ending);
    DetectionSession session({"--snr", "12"});
    session.Run();
    session.window.key("ctrl+a");
    session.window.type(c.typed);
    session.window.key(c.ending);
    const std::string lines = session.Copy();
    EXPECT_EQ(Field(lines, "SNR"), c.snr);
    EXPECT_EQ(Field(lines, "Raw Data"), SentBits(1)) << "still run 1";
    EXPECT_EQ(session.window.mapState(), MapState::Viewable);
  }
  // Outside typing, C and N act on the window as before.
  DetectionSession session({"--snr", "12"});
  session.Run();
  session.window.key("ctrl+a");
  session.window.type("8");
  session.window.key("Return");
  session.Run();
  session.window.key("n");
  const std::string lines = session.Copy();
  EXPECT_EQ(Field(lines, "SNR"), "off");
  EXPECT_EQ(Field(lines, "Raw Data"), SentBits(2));
}

// Ctrl+S saves the detection window's client area as it shows it, at scale 1 and 2,
// under a name of its own: the main window's save after it proposes another file.
TEST(DetectionWindow, CtrlSSavesItsPictureAsTheMainWindowsCtrlSDoes) {
  for (int scale : {1, 2}) {
    ScratchFolder folder;
    saving::ProgramInFolder program(folder.path(), scale, "4800x1400x24");
    program.Press(1);
    program.window.key("d");
    const ClientWindow detection = program.server.waitForWindow(kTitle);
    detection.waitUntilViewable();
    detection.focus();
    // Taking the focus redraws its SNR field.
    saving::WaitUntilSettled(detection, program.server);
    const Rect client = detection.geometry();
    const Image shown = detection.grab({0, 0, client.width, client.height});
    detection.key("ctrl+s");
    saving::AcceptSaveDialog(program.server);
    const fs::path saved = folder / "e2pr4sim-detection-1.png";
    waitUntil("the saved picture", program.server.timeout(), [&] { return fs::exists(saved); });
    const Image picture = saving::ReadPicture(program.server, saved);
    EXPECT_EQ(picture.width(), 800 * scale);
    EXPECT_EQ(picture.height(), 648 * scale);
    EXPECT_EQ(CountDifferences(picture, shown), 0) << "scale " << scale;
    if (scale != 1) continue;
    program.window.focus();
    program.SaveKey();
    saving::AcceptSaveDialog(program.server);
    const fs::path mainSaved = folder / "e2pr4sim-run-1.png";
    waitUntil("the main window's picture beside it", program.server.timeout(), [&] { return fs::exists(mainSaved); });
    EXPECT_EQ(saving::ReadPicture(program.server, mainSaved).width(), 688);
    EXPECT_EQ(saving::ReadPicture(program.server, saved).width(), 800) << "the detection window's file stays";
  }
}
