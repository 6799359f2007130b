// The files of e2pr4sim ber while it runs: each finished row is added to the
// table in place and the figure redrawn now and then, so that a sweep with a
// figure costs a few times one without; a killed sweep leaves every finished
// row for --resume; and a second sweep into the files of one still running is
// refused, the first's files left alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "tests/export/ProgramRun.h"
#include "tests/files/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

const std::vector<std::string> kFourPoints{"ber",     "--snr", "8:11",      "--bits", "40000",
                                           "--frame", "1000",  "--threads", "1"};

double SecondsToRun(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const ProgramOutcome outcome = RunProgram({.args = args});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Killed after three points, the table holds them (the later two added in
// place) marked as cut short, and --resume finishes it as one whole run
// writes it.
TEST(BerSweepFiles, AKilledSweepLeavesEveryFinishedRowAndResumeFinishesIt) {
  ScratchFolder whole, scratch;
  ASSERT_EQ(RunProgram({.args = With(kFourPoints, {"--meta", "--out", (whole / "p.csv").string()})}).status, 0);
  const std::string wholeTable = Contents(whole / "p.csv");
  const std::string table = (scratch / "p.csv").string(), figure = (scratch / "p.svg").string();
  const std::vector<std::string> sweep = With(kFourPoints, {"--out", table, "--plot", figure});

  RunningProgram killed({.args = sweep, .env = {{"E2PR4SIM_BER_HOLD_AT_POINT", "4"}}});
  ASSERT_TRUE(WaitForTable(table, "# cut short after 3 of 4 points\n"));
  killed.Signal(SIGKILL);
  ASSERT_EQ(killed.Wait().status, -SIGKILL);
  const std::string kept = Contents(table);
  const std::size_t lastRowEnd = wholeTable.rfind('\n', wholeTable.size() - 2) + 1;
  EXPECT_EQ(kept, wholeTable.substr(0, lastRowEnd) + "# cut short after 3 of 4 points\n");

  const ProgramOutcome resumed = RunProgram({.args = With(sweep, {"--resume", table})});
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(Contents(table), wholeTable);
  EXPECT_EQ(Listing(scratch.path()), (Names{"p.csv", "p.svg"})) << "the killed sweep's lock files are gone too";
}

// A disk that fills mid-sweep (here a limit on a file's size) ends it with a
// line that says how many points the table holds and how to continue it, also
// when the full disk comes at the first write over a resumed table; the hint
// finishes the table as one whole run writes it.
TEST(BerSweepFiles, AFullDiskSaysWhatTheTableHoldsAndHowToContinueIt) {
  ScratchFolder whole, scratch;
  ASSERT_EQ(RunProgram({.args = With(kFourPoints, {"--meta", "--out", (whole / "p.csv").string()})}).status, 0);
  const std::string table = (scratch / "p.csv").string();
  const std::vector<std::string> sweep = With(kFourPoints, {"--meta", "--out", table});
  const std::string holdsTwo = "; '" + table + "' holds 2 of 4 points: ber --resume '" + table + "' continues it\n";
  // The meta lines, the header and two rows fit; a third row does not.
  constexpr long kTwoRowsFit = 500;
  for (const std::vector<std::string>& args : {sweep, With(sweep, {"--resume", table})}) {
    SCOPED_TRACE(args.back());
    const ProgramOutcome full = RunProgram({.args = args, .fileSizeLimit = kTwoRowsFit});
    EXPECT_EQ(full.status, 1);
    EXPECT_TRUE(full.err.ends_with("File too large" + holdsTwo)) << full.err;
    EXPECT_TRUE(Contents(table).ends_with("# cut short after 2 of 4 points\n")) << Contents(table);
  }
  const ProgramOutcome resumed = RunProgram({.args = With(sweep, {"--resume", table})});
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(Contents(table), Contents(whole / "p.csv"));
}

// The figure, redrawn at every point, made a sweep's cost grow with the square
// of its points: 500 points with a figure must cost at most a few times
// those points without one (redrawn at every point, it made 1,000 points cost 30 times
// as much). A bound on the ratio, generous for a loaded machine or a
// sanitizer build, tells linear from quadratic.
TEST(BerSweepFiles, AFigureCostsAFewTimesTheSweepWithoutIt) {
  ScratchFolder scratch;
  const std::vector<std::string> sweep{"ber",      "--channel", "lorentz:0.5:2:0.5",
                                       "--target", "pr4",       "--snr",
                                       "0:124",    "--bits",    "1",
                                       "--frame",  "1",         "--threads",
                                       "1",        "--out",     (scratch / "t.csv").string()};
  const double without = SecondsToRun(sweep);
  const double with = SecondsToRun(With(sweep, {"--plot", (scratch / "t.svg").string()}));
  EXPECT_LE(with, 5 * without) << with << " s with the figure, " << without << " s without";
  const std::string table = Contents(scratch / "t.csv");
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 501);
}

// A second sweep into a table or figure that a running sweep writes is refused
// in one line with status 1, whichever name it shares, also through a link;
// the first's files stay as they were, and once it ends its names are free.
TEST(BerSweepFiles, ASecondSweepIntoTheFilesOfARunningOneIsRefused) {
  struct Case {
    std::string what;
    std::vector<std::string> names;  // --out and --plot of the second sweep
    std::string refused;
  };
  for (const Case& c :
       {Case{"both names", {"cc.csv", "cc.svg"}, "cc.csv"}, Case{"the table", {"cc.csv", "other.svg"}, "cc.csv"},
        Case{"the figure", {"other.csv", "cc.svg"}, "cc.svg"},
        Case{"the table through a link", {"link.csv", "other.svg"}, "link.csv"}}) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    fs::create_symlink("cc.csv", scratch / "link.csv");
    auto into = [&](const std::string& table, const std::string& figure, const std::string& seed) {
      return With(kFourPoints,
                  {"--seed", seed, "--out", (scratch / table).string(), "--plot", (scratch / figure).string()});
    };
    RunningProgram first({.args = into("cc.csv", "cc.svg", "1"), .env = {{"E2PR4SIM_BER_HOLD_AT_POINT", "3"}}});
    ASSERT_TRUE(WaitForTable(scratch / "cc.csv", "# cut short after 2 of 4 points\n"));
    const std::string table = Contents(scratch / "cc.csv"), figure = Contents(scratch / "cc.svg");

    const ProgramOutcome second = RunProgram({.args = into(c.names[0], c.names[1], "2")});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err,
              "e2pr4sim: cannot write '" + (scratch / c.refused).string() + "': another sweep is writing it\n");
    EXPECT_EQ(Contents(scratch / "cc.csv"), table);
    EXPECT_EQ(Contents(scratch / "cc.svg"), figure);
    EXPECT_FALSE(fs::exists(scratch / "other.csv") || fs::exists(scratch / "other.svg"));

    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait().status, 128 + SIGTERM);
    EXPECT_EQ(Listing(scratch.path()), (Names{"cc.csv", "cc.svg", "link.csv"}));
    const ProgramOutcome after = RunProgram({.args = into(c.names[0], c.names[1], "2")});
    EXPECT_EQ(after.status, 0) << after.err;
  }
}

}  // namespace
