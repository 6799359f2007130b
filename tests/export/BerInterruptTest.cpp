// e2pr4sim ber stopped as a user stops it (Ctrl+C, SIGTERM, a closed
// terminal) or as the system does (SIGKILL), over the ideal channel and a
// recording one: the finished points stay under the final names, marked as
// cut short, and no temporary file is left.
//
// The sweep is held before its third point (E2PR4SIM_BER_HOLD_AT_POINT) until
// the signal comes, so the test stops it after exactly two points, however
// slow the machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/files/AtomicFile.h"
#include "tests/export/ProgramRun.h"
#include "tests/files/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// A sweep of each kind: its arguments before --out and --plot, its sweep line,
// its points and its figure (an SVG's bytes, too, must not depend on the figures
// drawn before it in the process).
struct SweepKind {
  std::string name;
  std::vector<std::string> args;
  std::string sweepLine;
  std::size_t points;
  std::string figure;  // the name --plot gives, whose ending picks the format
};

const SweepKind kSweepKinds[] = {
    {"ideal channel",
     {"ber", "--snr", "8:11", "--bits", "40000", "--frame", "1000", "--threads", "1"},
     "# sweep snr=8:11:1 bits=40000 frame=1000 seed=1",
     4,
     "p.png"},
    {"recording channel",
     {"ber", "--channel", "lorentz:1.5:2:0.5", "--target", "pr4,epr4", "--snr", "10:11", "--bits", "20000", "--frame",
      "1000", "--threads", "1"},
     "# sweep channel=lorentz:1.5:2:0.5 targets=pr4,epr4 taps=15 jitter=0 precoder=4 snr=10:11:1 bits=20000 "
     "frame=1000 seed=1",
     8,
     "p.svg"},
    {"recording channel's --find",
     {"ber", "--channel", "lorentz:1.5:2.5:0.5", "--target", "epr4", "--find", "3e-2", "--min-events", "20", "--frame",
      "500", "--threads", "1"},
     "# sweep channel=lorentz:1.5:2.5:0.5 targets=epr4 taps=15 jitter=0 precoder=4 find=0.03 snr=6:16:1 "
     "min-events=20 max-bits=1000000000 frame=500 seed=1",
     3,
     "p.png"},
};

std::vector<std::string> IntoFolder(const SweepKind& kind, const ScratchFolder& folder) {
  std::vector<std::string> args = kind.args;
  for (const std::string& option : {std::string("--out"), std::string("p.csv"), std::string("--plot"), kind.figure})
    args.push_back(option[0] == '-' ? option : (folder / option).string());
  return args;
}

const std::pair<std::string, std::optional<std::string>> kHoldAtThirdPoint{"E2PR4SIM_BER_HOLD_AT_POINT", "3"};

// Waits until the file is there: the sweep then stands where the test wants it.
bool WaitForFile(const fs::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (fs::exists(file)) return true;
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

// The first meta line of a whole sweep's table: the version is the one --version prints.
std::string WholeSweepLine() {
  const ProgramOutcome version = RunProgram({.args = {"--version"}});
  return "# e2pr4sim ber, version " + version.out.substr(0, version.out.find('\n')).substr(sizeof "e2pr4sim " - 1);
}

const char* SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP"; }

// Stopped after two points by each signal, then finished by --resume: the
// table and the figure equal those of one uninterrupted run with --meta.
TEST(BerInterrupt, EachStoppingSignalKeepsTheFinishedPointsAndResumeFinishesThem) {
  for (const SweepKind& kind : kSweepKinds) {
    SCOPED_TRACE(kind.name);
    ScratchFolder whole;
    const ProgramOutcome uninterrupted = RunProgram({.args = With(IntoFolder(kind, whole), {"--meta"})});
    ASSERT_EQ(uninterrupted.status, 0) << uninterrupted.err;
    const std::string wholeTable = Contents(whole / "p.csv");
    const std::vector<std::string> wholeLines = Lines(wholeTable);
    ASSERT_EQ(wholeLines.size(), 3 + kind.points);
    const std::string cutShort = "# cut short after 2 of " + std::to_string(kind.points) + " points";

    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(strsignal(signal));
      ScratchFolder scratch;
      RunningProgram program({.args = IntoFolder(kind, scratch), .env = {kHoldAtThirdPoint}});
      ASSERT_TRUE(WaitForTable(scratch / "p.csv", cutShort));
      program.Signal(signal);
      const ProgramOutcome outcome = program.Wait();
      EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
      EXPECT_TRUE(outcome.err.ends_with("e2pr4sim: " + std::string(SignalName(signal)) +
                                        " cut the sweep short after 2 of " + std::to_string(kind.points) +
                                        " points; ber --resume '" + (scratch / "p.csv").string() + "' finishes it\n"))
          << outcome.err;
      const std::vector<std::string> said = Lines(outcome.err);
      ASSERT_GE(said.size(), 3u) << "a line a finished point (of two, or of two searches) before it";
      for (std::size_t i = 0; i + 1 < said.size(); ++i)
        EXPECT_TRUE(said[i].starts_with("e2pr4sim: point ") || said[i].starts_with("e2pr4sim: search ")) << said[i];
      EXPECT_EQ(Listing(scratch.path()), (Names{"p.csv", kind.figure})) << "no temporary file stays";
      const std::vector<std::string> kept = Lines(Contents(scratch / "p.csv"));
      ASSERT_EQ(kept.size(), 6u);
      EXPECT_EQ(kept[0], WholeSweepLine());
      EXPECT_EQ(kept[1], kind.sweepLine);
      EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.end() - 1),
                std::vector<std::string>(wholeLines.begin(), wholeLines.begin() + 5))
          << "the meta lines, the header and the two finished rows, as the whole sweep has them";
      EXPECT_EQ(kept.back(), cutShort);
      EXPECT_GT(fs::file_size(scratch / kind.figure), 0u);

      const ProgramOutcome resumed =
          RunProgram({.args = With(IntoFolder(kind, scratch), {"--resume", (scratch / "p.csv").string()})});
      ASSERT_EQ(resumed.status, 0) << resumed.err;
      EXPECT_EQ(Contents(scratch / "p.csv"), wholeTable);
      EXPECT_TRUE(Contents(scratch / kind.figure) == Contents(whole / kind.figure)) << "the figure of the whole sweep";
      EXPECT_EQ(Listing(scratch.path()), (Names{"p.csv", kind.figure}));
    }
  }
}

// Stopped by a signal, a sweep of each kind is finished by the very command
// its last line prints, run by a shell: the table equals one whole run's.
// Options that name the sweep may come beside --resume when they agree with
// its table; one that contradicts it is refused in one line, the table as it was.
TEST(BerInterrupt, ThePrintedResumeAloneFinishesTheSweep) {
  for (const SweepKind& kind : kSweepKinds) {
    SCOPED_TRACE(kind.name);
    ScratchFolder whole, scratch;
    ASSERT_EQ(RunProgram({.args = With(IntoFolder(kind, whole), {"--meta"})}).status, 0);
    const std::string wholeTable = Contents(whole / "p.csv");
    const fs::path table = scratch / "cut short.csv";
    RunningProgram program({.args = With(kind.args, {"--out", table.string()}), .env = {kHoldAtThirdPoint}});
    ASSERT_TRUE(WaitForTable(table, "# cut short after 2 of "));
    program.Signal(SIGINT);
    const ProgramOutcome stopped = program.Wait();
    ASSERT_EQ(stopped.status, 128 + SIGINT) << stopped.err;
    const std::size_t hint = stopped.err.rfind("; ber --resume "), end = stopped.err.rfind(" finishes it\n");
    ASSERT_TRUE(hint != std::string::npos && end != std::string::npos && hint < end) << stopped.err;
    const std::string command = stopped.err.substr(hint + 2, end - hint - 2);

    const std::string shell = std::string(E2PR4SIM_PATH) + " " + command + " 2>/dev/null";
    ASSERT_EQ(std::system(shell.c_str()), 0) << shell;
    EXPECT_EQ(Contents(table), wholeTable);

    const std::vector<std::string> agreeing = {"ber", "--resume", table.string(), "--threads", "2", "--seed", "1"};
    const ProgramOutcome again = RunProgram({.args = agreeing});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Contents(table), wholeTable) << "a finished table resumed stays as it is";
    for (const std::vector<std::string>& contradicting :
         {std::vector<std::string>{"--seed", "2"}, {"--frame", "999"}, {"--channel", "lorentz:3"}}) {
      const ProgramOutcome refused = RunProgram({.args = With({"ber", "--resume", table.string()}, contradicting)});
      EXPECT_EQ(refused.status, 1);
      EXPECT_TRUE(refused.err.starts_with("e2pr4sim: --resume '" + table.string() + "': another sweep made it (its "))
          << refused.err;
      EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
      EXPECT_EQ(Contents(table), wholeTable);
    }
  }
}

// A sweep whose table goes to standard output, stopped after its first point:
// the table of that point, marked as cut short, and the signal's status. The
// figure, a regular file, shows when the point is done.
TEST(BerInterrupt, ATableOnStandardOutputIsPrintedCutShort) {
  ScratchFolder scratch;
  const std::vector<std::string> sweep{"ber", "--snr", "8:11", "--bits", "40000", "--frame", "1000", "--threads", "1"};
  const ProgramOutcome uninterrupted = RunProgram({.args = sweep});
  ASSERT_EQ(uninterrupted.status, 0) << uninterrupted.err;
  const std::vector<std::string> wholeLines = Lines(uninterrupted.out);
  ASSERT_EQ(wholeLines.size(), 5u);

  RunningProgram program({.args = With(sweep, {"--plot", (scratch / "p.png").string()}),
                          .env = {{"E2PR4SIM_BER_HOLD_AT_POINT", "2"}},
                          .collectOut = true});
  ASSERT_TRUE(WaitForFile(scratch / "p.png"));
  program.Signal(SIGINT);
  const ProgramOutcome outcome = program.Wait();
  EXPECT_EQ(outcome.status, 128 + SIGINT);
  EXPECT_TRUE(outcome.err.ends_with("\ne2pr4sim: SIGINT cut the sweep short after 1 of 4 points\n")) << outcome.err;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 2) << "the finished point's line before it";
  EXPECT_EQ(Lines(outcome.out),
            (std::vector<std::string>{WholeSweepLine(), "# sweep snr=8:11:1 bits=40000 frame=1000 seed=1",
                                      wholeLines[0], wholeLines[1], "# cut short after 1 of 4 points"}));
  EXPECT_EQ(Listing(scratch.path()), (Names{"p.png"}));
}

// A table of another sweep than the options given beside --resume name, or
// one that does not say which sweep made it, is refused in one line with
// status 1 that names the first word that differs, and left as it was.
TEST(BerInterrupt, ResumeRefusesATableOfAnotherSweep) {
  ScratchFolder scratch;
  const fs::path table = scratch / "p.csv";
  struct Case {
    std::vector<std::string> madeWith;
    std::string why;
  };
  const std::vector<std::string> sweep{"ber",  "--snr",  "8:9", "--bits", "2000",        "--frame",
                                       "1000", "--seed", "1",   "--out",  table.string()};
  for (const Case& c : {Case{{"--meta", "--seed", "2"},
                             "another sweep made it (its sweep line says 'seed=2', the options given 'seed=1')"},
                        Case{{"--meta", "--bits", "3000"},
                             "another sweep made it (its sweep line says 'bits=3000', the options given 'bits=2000')"},
                        Case{{"--meta", "--snr", "8:10"}, "another sweep made it (its sweep line says 'snr=8:10:1'"},
                        Case{{}, "it does not say which sweep made it"}}) {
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

// A recording sweep resumes only a table of its own: not the ideal channel's,
// nor one of other densities or targets, nor --find's; nor does the ideal
// sweep resume a recording sweep's table. Refused in one line, the file as it was.
TEST(BerInterrupt, ResumeRefusesATableOfAnotherChannelOrDensities) {
  ScratchFolder scratch;
  const std::string table = (scratch / "t.csv").string();
  const std::vector<std::string> budget{"--bits", "2000", "--frame", "1000", "--threads", "1"};
  const std::vector<std::string> recording = With({"ber", "--channel", "lorentz:2", "--snr", "10:11"}, budget);
  struct Case {
    std::string what;
    std::vector<std::string> madeWith, resumedWith;
    std::string why;
  };
  for (const Case& c : {
           Case{"the ideal channel's table", With({"ber", "--snr", "10:11"}, budget), recording,
                "another sweep made it"},
           Case{"other densities", recording, With({"ber", "--channel", "lorentz:1.5:2:0.5", "--snr", "10:11"}, budget),
                "another sweep made it"},
           Case{"other targets", recording, With(recording, {"--target", "pr4,e2pr4"}), "another sweep made it"},
           Case{"another jitter", recording, With(recording, {"--jitter", "0.05"}), "another sweep made it"},
           Case{"a search's table",
                {"ber", "--channel", "lorentz:2", "--find", "3e-2", "--min-events", "5", "--frame", "500"},
                recording,
                "another sweep made it"},
           Case{"a recording sweep's table, resumed by the ideal channel's", recording,
                With({"ber", "--channel", "ideal", "--snr", "10:11"}, budget), "another sweep made it"},
       }) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RunProgram({.args = With(c.madeWith, {"--meta", "--out", table})}).status, 0);
    const std::string before = Contents(scratch / "t.csv");
    const ProgramOutcome outcome = RunProgram({.args = With(c.resumedWith, {"--resume", table})});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("e2pr4sim: --resume '" + table + "': " + c.why)) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
    EXPECT_EQ(Contents(scratch / "t.csv"), before);
  }
}

// A shard stopped and resumed still merges with the others into the whole
// sweep's table, over the ideal channel and a recording one; ber-merge refuses
// it while it is cut short.
TEST(BerInterrupt, AResumedShardMergesWithTheOthers) {
  struct ShardedSweep {
    std::vector<std::string> args;
    std::string cutShort;
  };
  for (const ShardedSweep& sweep :
       {ShardedSweep{{"ber", "--snr", "8:10", "--bits", "40000", "--frame", "1000"}, "cut short after 1 of 3 points"},
        ShardedSweep{{"ber", "--channel", "lorentz:2", "--target", "pr4,epr4", "--snr", "10:11", "--bits", "20000",
                      "--frame", "1000"},
                     "cut short after 1 of 4 points"}}) {
    SCOPED_TRACE(sweep.args[1] + " " + sweep.args[2]);
    ScratchFolder scratch;
    const std::string shardNames[] = {"0/2", "1/2"}, fileNames[] = {"s0.csv", "s1.csv"};
    auto shard = [&](int index) {
      return With(sweep.args, {"--shard", shardNames[index], "--out", (scratch / fileNames[index]).string()});
    };
    {
      RunningProgram stopped({.args = shard(0), .env = {{"E2PR4SIM_BER_HOLD_AT_POINT", "2"}}});
      ASSERT_TRUE(WaitForTable(scratch / "s0.csv", "# " + sweep.cutShort));
      stopped.Signal(SIGTERM);
      ASSERT_EQ(stopped.Wait().status, 128 + SIGTERM);
    }
    const ProgramOutcome early = RunProgram({.args = {"ber-merge", (scratch / "s0.csv").string()}});
    EXPECT_EQ(early.status, 1);
    EXPECT_NE(early.err.find(sweep.cutShort), std::string::npos) << early.err;
    ASSERT_EQ(RunProgram({.args = With(shard(0), {"--resume", (scratch / "s0.csv").string()})}).status, 0);
    ASSERT_EQ(RunProgram({.args = shard(1)}).status, 0);
    const ProgramOutcome merged =
        RunProgram({.args = {"ber-merge", (scratch / "s1.csv").string(), (scratch / "s0.csv").string()}});
    ASSERT_EQ(merged.status, 0) << merged.err;
    const ProgramOutcome whole = RunProgram({.args = sweep.args});
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(merged.out, whole.out);
  }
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
  for (const std::vector<std::string>& sweep :
       {std::vector<std::string>{"ber", "--snr", "10", "--bits", "1000"},
        std::vector<std::string>{"ber", "--channel", "lorentz:2", "--snr", "10", "--bits", "1000"}}) {
    SCOPED_TRACE(sweep[2]);
    ScratchFolder scratch;
    Put(scratch / ".e2pr4sim-dead01", "left by a killed sweep");
    Put(scratch / ".e2pr4sim-export-x", "not a temporary of this kind");
    AtomicFile live(scratch / "being-saved.csv");  // its temporary is locked while this process writes it
    live.Write(std::string("half"));
    const Names before = Listing(scratch.path());
    ASSERT_EQ(before.size(), 3u);

    const ProgramOutcome outcome = RunProgram({.args = With(sweep, {"--out", (scratch / "p.csv").string()})});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    Names expected = before;
    expected.erase(".e2pr4sim-dead01");
    expected.insert("p.csv");
    EXPECT_EQ(Listing(scratch.path()), expected);
    live.Commit();
    EXPECT_EQ(Contents(scratch / "being-saved.csv"), "half");
  }
}

}  // namespace

namespace {

// The line with its field `index` replaced by `value`.
std::string WithField(const std::string& line, std::size_t index, const std::string& value) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) start = line.find(',', start) + 1;
  const std::size_t end = std::min(line.find(',', start), line.find('\n', start));
  return line.substr(0, start) + value + line.substr(end);
}

// The text with its line 4 (the first row, after the meta lines and the header) doctored.
std::string WithFirstRowField(const std::string& text, std::size_t index, const std::string& value) {
  std::size_t start = 0;
  for (int line = 0; line < 3; ++line) start = text.find('\n', start) + 1;
  const std::size_t end = text.find('\n', start);
  return text.substr(0, start) + WithField(text.substr(start, end - start), index, value) + text.substr(end);
}

}  // namespace

// A row that contradicts its sweep line or its own counts is refused by its
// line, in one line, by ber-merge (in a shard) and --resume (in a table) alike.
TEST(BerInterrupt, ARowThatContradictsItsSweepOrItsCountsIsRefusedByItsLine) {
  const std::vector<std::string> ideal{"ber", "--snr", "10:11", "--bits", "2000", "--frame", "1000", "--threads", "1"};
  const std::vector<std::string> recording{"ber",   "--channel", "lorentz:2", "--target", "pr4",
                                           "--snr", "10:11",     "--bits",    "2000",     "--frame",
                                           "1000",  "--threads", "1"};
  struct Case {
    const std::vector<std::string>* sweep;
    std::size_t field;
    std::string value, why;
  };
  for (const Case& c : {
           Case{&recording, 0, "tanh", "line 4: channel tanh, where the sweep line says lorentz"},
           Case{&recording, 3, "999", "line 4: 999 taps, where the sweep line says 15"},
           Case{&recording, 4, "0.7", "line 4: jitter 0.7, where the sweep line says 0"},
           Case{&recording, 9, "1000", "line 4: 1000 bits, where the sweep line gives a point 2000"},
           Case{&recording, 10, "100000", "line 4: 100000 bit errors in 2000 bits"},
           Case{&recording, 14, "3000", "line 4: 3000 error events in "},
           Case{&recording, 15, "2001", "line 4: 2001 user-bit errors in 2000 bits"},
           Case{&recording, 11, "0.5", "line 4: ber '0.5', where its counts give '"},
           Case{&recording, 17, "015", "line 4: noise_enhancement_db '015', where its counts give '"},
           Case{&ideal, 2, "1500", "line 4: 1500 bits, not whole frames of 1000"},
           Case{&ideal, 3, "100000", "line 4: 100000 bit errors in 2000 bits"},
           Case{&ideal, 8, "2001", "line 4: 2001 threshold errors in 2000 bits"},
           Case{&ideal, 4, "50", "line 4: ber '50', where its counts give '"},
           Case{&ideal, 1, "0.1", "line 4: sigma '0.1', where its counts give '"},
       }) {
    SCOPED_TRACE(c.why);
    ScratchFolder scratch;
    const std::string table = (scratch / "t.csv").string(), shard = (scratch / "s.csv").string();
    ASSERT_EQ(RunProgram({.args = With(*c.sweep, {"--meta", "--out", table})}).status, 0);
    ASSERT_EQ(RunProgram({.args = With(*c.sweep, {"--shard", "0/1", "--out", shard})}).status, 0);
    ASSERT_EQ(RunProgram({.args = {"ber-merge", shard}}).status, 0) << "the shard as written merges";
    for (const std::string& file : {table, shard}) Put(file, WithFirstRowField(Contents(file), c.field, c.value));

    const ProgramOutcome merged = RunProgram({.args = {"ber-merge", shard}});
    EXPECT_EQ(merged.status, 1);
    EXPECT_TRUE(merged.err.starts_with("e2pr4sim: ber-merge: " + shard + ": " + c.why)) << merged.err;
    EXPECT_EQ(std::count(merged.err.begin(), merged.err.end(), '\n'), 1);

    const std::string before = Contents(table);
    const ProgramOutcome resumed = RunProgram({.args = With(*c.sweep, {"--resume", table})});
    EXPECT_EQ(resumed.status, 1);
    EXPECT_TRUE(resumed.err.starts_with("e2pr4sim: --resume '" + table + "': " + c.why)) << resumed.err;
    EXPECT_EQ(std::count(resumed.err.begin(), resumed.err.end(), '\n'), 1);
    EXPECT_EQ(Contents(table), before);
  }
}
