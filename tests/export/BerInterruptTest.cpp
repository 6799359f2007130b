// e2pr4sim ber stopped as a user stops it (Ctrl+C, SIGTERM, a closed
// terminal) or as the system does (SIGKILL): the finished points stay under
// the final names, marked as cut short, and no temporary file is left.
//
// The sweep is held before its third point (E2PR4SIM_BER_HOLD_AT_POINT) until
// the signal comes, so the test stops it after exactly two points, however
// slow the machine.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "app/files/AtomicFile.h"
#include "tests/export/ProgramRun.h"
#include "tests/files/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

std::vector<std::string> Sweep(const ScratchFolder& folder) {
  return {"ber",
          "--snr",
          "8:11",
          "--bits",
          "40000",
          "--frame",
          "1000",
          "--threads",
          "1",
          "--out",
          (folder / "p.csv").string(),
          "--plot",
          (folder / "p.png").string()};
}

const std::pair<std::string, std::optional<std::string>> kHoldAtThirdPoint{"E2PR4SIM_BER_HOLD_AT_POINT", "3"};

// Waits until the table holds `marker`: the sweep then stands where the test wants it.
bool WaitForTable(const fs::path& file, const std::string& marker) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (fs::exists(file) && Contents(file).find(marker) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The table's lines from the header on, the cut-short line left off.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(BerInterrupt, EachStoppingSignalKeepsTheFinishedPointsUnderTheFinalNames) {
  ScratchFolder whole;
  const ProgramOutcome uninterrupted = RunProgram({.args = Sweep(whole)});
  ASSERT_EQ(uninterrupted.status, 0) << uninterrupted.err;
  const std::vector<std::string> wholeLines = Lines(Contents(whole / "p.csv"));
  ASSERT_EQ(wholeLines.size(), 5u);

  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchFolder scratch;
    RunningProgram program({.args = Sweep(scratch), .env = {kHoldAtThirdPoint}});
    ASSERT_TRUE(WaitForTable(scratch / "p.csv", "# cut short after 2 of 4 points"));
    program.Signal(signal);
    const ProgramOutcome outcome = program.Wait();
    EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
    EXPECT_EQ(outcome.err, "e2pr4sim: " +
                               std::string(signal == SIGINT    ? "SIGINT"
                                           : signal == SIGTERM ? "SIGTERM"
                                                               : "SIGHUP") +
                               " cut the sweep short after 2 of 4 points; ber --resume '" +
                               (scratch / "p.csv").string() + "' finishes it\n");
    EXPECT_EQ(Listing(scratch.path()), (Names{"p.csv", "p.png"})) << "no temporary file stays";
    const std::vector<std::string> kept = Lines(Contents(scratch / "p.csv"));
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept[0], "# e2pr4sim ber");
    EXPECT_EQ(kept[1], "# sweep snr=8:11:1 bits=40000 frame=1000 seed=1");
    EXPECT_EQ(std::vector<std::string>(kept.begin() + 2, kept.end() - 1),
              std::vector<std::string>(wholeLines.begin(), wholeLines.begin() + 3))
        << "the header and the two finished rows, as the whole sweep has them";
    EXPECT_EQ(kept.back(), "# cut short after 2 of 4 points");
    EXPECT_GT(fs::file_size(scratch / "p.png"), 0u);
  }
}

// A killed sweep leaves at most its temporary files; the next sweep into the
// folder removes them, and never the temporary of a writer still at work.
TEST(BerInterrupt, TheNextSweepRemovesTheTemporariesOfAKilledOne) {
  ScratchFolder scratch;
  Put(scratch / ".e2pr4sim-dead01", "left by a killed sweep");
  Put(scratch / ".e2pr4sim-export-x", "not a temporary of this kind");
  AtomicFile live(scratch / "being-saved.csv");  // its temporary is locked while this process writes it
  live.Write(std::string("half"));
  const Names before = Listing(scratch.path());
  ASSERT_EQ(before.size(), 3u);

  const ProgramOutcome outcome =
      RunProgram({.args = {"ber", "--snr", "10", "--bits", "1000", "--out", (scratch / "p.csv").string()}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  Names expected = before;
  expected.erase(".e2pr4sim-dead01");
  expected.insert("p.csv");
  EXPECT_EQ(Listing(scratch.path()), expected);
  live.Commit();
  EXPECT_EQ(Contents(scratch / "being-saved.csv"), "half");
}

}  // namespace
