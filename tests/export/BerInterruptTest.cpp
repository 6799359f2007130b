// e2pr4sim ber stopped as a user stops it (Ctrl+C, SIGTERM, a closed
// terminal) or as the system does (SIGKILL): the finished points stay under
// the final names, marked as cut short, and no temporary file is left.
//
// The sweep is held before its third point (E2PR4SIM_BER_HOLD_AT_POINT) until
// the signal comes, so the test stops it after exactly two points, however
// slow the machine.

#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Stopped after two points by each signal, then finished by --resume: the
// table and the figure equal those of one uninterrupted run with --meta.
TEST(BerInterrupt, EachStoppingSignalKeepsTheFinishedPointsAndResumeFinishesThem) {
  ScratchFolder whole;
  const ProgramOutcome uninterrupted = RunProgram({.args = With(Sweep(whole), {"--meta"})});
  ASSERT_EQ(uninterrupted.status, 0) << uninterrupted.err;
  const std::string wholeTable = Contents(whole / "p.csv");
  const std::vector<std::string> wholeLines = Lines(wholeTable);
  ASSERT_EQ(wholeLines.size(), 7u);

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
    EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.end() - 1),
              std::vector<std::string>(wholeLines.begin(), wholeLines.begin() + 5))
        << "the meta lines, the header and the two finished rows, as the whole sweep has them";
    EXPECT_EQ(kept.back(), "# cut short after 2 of 4 points");
    EXPECT_GT(fs::file_size(scratch / "p.png"), 0u);

    const ProgramOutcome resumed =
        RunProgram({.args = With(Sweep(scratch), {"--resume", (scratch / "p.csv").string()})});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(Contents(scratch / "p.csv"), wholeTable);
    EXPECT_TRUE(Contents(scratch / "p.png") == Contents(whole / "p.png")) << "the figure of the whole sweep";
    EXPECT_EQ(Listing(scratch.path()), (Names{"p.csv", "p.png"}));
  }
}

// A table of another sweep, or one that does not say which sweep made it, is
// refused in one line with status 1, and left as it was.
TEST(BerInterrupt, ResumeRefusesATableOfAnotherSweep) {
  ScratchFolder scratch;
  const fs::path table = scratch / "p.csv";
  struct Case {
    std::vector<std::string> madeWith;
    std::string why;
  };
  const std::vector<std::string> sweep{"ber",     "--snr", "8:9",   "--bits",      "2000",
                                       "--frame", "1000",  "--out", table.string()};
  for (const Case& c :
       {Case{{"--meta", "--seed", "2"}, "another sweep made it"},
        Case{{"--meta", "--bits", "3000"}, "another sweep made it"},
        Case{{"--meta", "--snr", "8:10"}, "another sweep made it"}, Case{{}, "it does not say which sweep made it"}}) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(RunProgram({.args = With(sweep, c.madeWith)}).status, 0);
    const std::string before = Contents(table);
    const ProgramOutcome outcome = RunProgram({.args = With(sweep, {"--resume", table.string()})});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("e2pr4sim: --resume '" + table.string() + "': " + c.why)) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
    EXPECT_EQ(Contents(table), before);
  }
}

// A shard stopped and resumed still merges with the others into the whole sweep's table.
TEST(BerInterrupt, AResumedShardMergesWithTheOthers) {
  ScratchFolder scratch;
  const std::vector<std::string> sweep{"ber", "--snr", "8:10", "--bits", "40000", "--frame", "1000"};
  const std::string shardNames[] = {"0/2", "1/2"}, fileNames[] = {"s0.csv", "s1.csv"};
  auto shard = [&](int index) {
    return With(sweep, {"--shard", shardNames[index], "--out", (scratch / fileNames[index]).string()});
  };
  {
    RunningProgram stopped({.args = shard(0), .env = {{"E2PR4SIM_BER_HOLD_AT_POINT", "2"}}});
    ASSERT_TRUE(WaitForTable(scratch / "s0.csv", "# cut short after 1 of 3 points"));
    stopped.Signal(SIGTERM);
    ASSERT_EQ(stopped.Wait().status, 128 + SIGTERM);
  }
  const ProgramOutcome early = RunProgram({.args = {"ber-merge", (scratch / "s0.csv").string()}});
  EXPECT_EQ(early.status, 1);
  EXPECT_NE(early.err.find("cut short after 1 of 3 points"), std::string::npos) << early.err;
  ASSERT_EQ(RunProgram({.args = With(shard(0), {"--resume", (scratch / "s0.csv").string()})}).status, 0);
  ASSERT_EQ(RunProgram({.args = shard(1)}).status, 0);
  const ProgramOutcome merged =
      RunProgram({.args = {"ber-merge", (scratch / "s1.csv").string(), (scratch / "s0.csv").string()}});
  ASSERT_EQ(merged.status, 0) << merged.err;
  const ProgramOutcome whole = RunProgram({.args = sweep});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(merged.out, whole.out);
}

// One SNR alone gives its row of a sweep, wherever the sweep puts it.
TEST(BerInterrupt, OneSnrAloneGivesItsRowOfASweep) {
  const std::vector<std::string> budget{"--min-events", "30", "--frame", "500", "--seed", "7"};
  const ProgramOutcome sweep = RunProgram({.args = With({"ber", "--snr", "9:12:0.5"}, budget)});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::vector<std::string> rows = Lines(sweep.out);
  ASSERT_EQ(rows.size(), 8u);
  for (const std::size_t row : {1u, 4u, 7u}) {
    const std::string snr = rows[row].substr(0, rows[row].find(','));
    SCOPED_TRACE(snr + " dB");
    const ProgramOutcome alone = RunProgram({.args = With({"ber", "--snr", snr}, budget)});
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(Lines(alone.out), (std::vector<std::string>{rows[0], rows[row]}));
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
