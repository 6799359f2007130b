// e2pr4sim ber started as a user starts it: on a terminal a progress line a
// point that says where the sweep stands, otherwise a plain line a finished
// point on standard error; the table on standard output, its meta lines naming
// the version that wrote it.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "tests/export/ProgramRun.h"

namespace {

const std::vector<std::string> kSweep = {"ber", "--snr", "10:11", "--bits", "3e6", "--frame", "4096", "--threads", "1"};

std::vector<std::string> Plus(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::size_t Matches(const std::string& text, const std::regex& pattern) {
  return static_cast<std::size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), {}));
}

TEST(BerCommand, ShowsAProgressLineAPointOnATerminal) {
  const ProgramOutcome outcome = RunProgram({.args = kSweep, .env = {{"DISPLAY", std::nullopt}}, .terminal = true});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Each point's line ends with its final counts and a new line (which the terminal may send as \r\n); before
  // the first point is done the sweep's time left is not known, and after the last none is left.
  const std::regex firstRunning(R"(\rpoint 1 of 2, 10 dB: [0-9]+ bits, [0-9]+ events, [0-9.]+ Mbit/s, [0-9.]+ s left; )"
                                R"(sweep time left unknown\x1b\[K)");
  const std::regex firstDone(R"(\rpoint 1 of 2, 10 dB: 3002368 bits, [0-9]+ events, [0-9.]+ Mbit/s, 0\.0 s left; )"
                             R"(sweep [0-9.]+ s left\x1b\[K\r?\n)");
  const std::regex lastDone(R"(\rpoint 2 of 2, 11 dB: 3002368 bits, [0-9]+ events, [0-9.]+ Mbit/s, 0\.0 s left; )"
                            R"(sweep 0\.0 s left\x1b\[K\r?\n)");
  EXPECT_GE(Matches(outcome.err, firstRunning), 1u) << outcome.err;
  EXPECT_EQ(Matches(outcome.err, firstDone), 1u) << outcome.err;
  EXPECT_EQ(Matches(outcome.err, lastDone), 1u) << outcome.err;
  EXPECT_EQ(Matches(outcome.err, std::regex(R"(point 2 of 2[^\r]*time left unknown)")), 0u)
      << "known from the first point on";
  EXPECT_TRUE(outcome.out.starts_with("snr_db,")) << "the table stays on standard output";
}

// On a recording channel each point's line says where the point stands, and
// points of one SNR at two densities each get a line of their own, numbered in the table's order.
TEST(BerCommand, ARecordingChannelsProgressLineNamesTheDensityAndTarget) {
  const ProgramOutcome outcome = RunProgram({.args = {"ber", "--channel", "lorentz:2:2.5:0.5", "--target", "pr4,epr4",
                                                      "--snr", "16", "--bits", "3e5", "--threads", "1"},
                                             .env = {{"DISPLAY", std::nullopt}},
                                             .terminal = true});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  int k = 0;
  for (const char* where : {"lorentz:2, pr4", "lorentz:2, epr4", "lorentz:2.5, pr4", "lorentz:2.5, epr4"}) {
    const std::regex pointDone(
        R"(\rpoint )" + std::to_string(++k) + " of 4, " + where +
        R"(, 16 dB: 303104 bits, [0-9]+ events, [0-9.]+ Mbit/s, 0\.0 s left; sweep [^\x1b]+\x1b\[K\r?\n)");
    EXPECT_EQ(Matches(outcome.err, pointDone), 1u) << where << " in " << outcome.err;
  }
}

// Without a terminal (a log, a batch job): one plain line a finished point, in
// order, with no terminal codes, each with the time the sweep has left.
TEST(BerCommand, WritesALineAFinishedPointWithoutATerminal) {
  const ProgramOutcome outcome =
      RunProgram({.args = {"ber", "--snr", "10:12", "--bits", "3e5", "--frame", "4096", "--threads", "1"},
                  .env = {{"DISPLAY", std::nullopt}}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 3) << outcome.err;
  EXPECT_EQ(outcome.err.find_first_of("\r\x1b"), std::string::npos) << outcome.err;
  const std::regex line(
      R"(e2pr4sim: point ([1-3]) of 3, (1[0-2]) dB: 303104 bits, [0-9]+ events in [0-9.]+ s; sweep [0-9.]+ s left\n)");
  int k = 0;
  for (auto match = std::sregex_iterator(outcome.err.begin(), outcome.err.end(), line); match != std::sregex_iterator();
       ++match) {
    ++k;
    EXPECT_EQ((*match)[1], std::to_string(k));
    EXPECT_EQ((*match)[2], std::to_string(9 + k));
  }
  EXPECT_EQ(k, 3) << outcome.err;
  EXPECT_TRUE(outcome.err.ends_with("; sweep 0.0 s left\n")) << "none left after the last point";
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 4) << "the table is unchanged";
}

// --find numbers its searches: every point of a search says which search it serves.
TEST(BerCommand, FindsLinesNameTheirSearch) {
  const ProgramOutcome outcome = RunProgram({.args = {"ber", "--channel", "lorentz:2:2.5:0.5", "--target", "epr4",
                                                      "--find", "1e-2", "--min-events", "30", "--threads", "1"},
                                             .env = {{"DISPLAY", std::nullopt}}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::regex line(R"(e2pr4sim: search ([12]) of 2, lorentz:(2|2\.5), epr4, [0-9.-]+ dB: [0-9]+ bits, [0-9]+ )"
                        R"(events in [0-9.]+ s; sweep ([0-9.]+ s left|time left unknown)\n)");
  std::size_t lines = 0;
  for (auto match = std::sregex_iterator(outcome.err.begin(), outcome.err.end(), line); match != std::sregex_iterator();
       ++match, ++lines) {
    EXPECT_EQ((*match)[1] == "1", (*match)[2] == "2") << "search 1 is at Ds 2, search 2 at Ds 2.5";
    EXPECT_EQ((*match)[1] == "1", (*match)[3] == "time left unknown") << "known once the first search is done";
  }
  EXPECT_GE(lines, 4u) << "two points a search at least";
  EXPECT_EQ(lines, static_cast<std::size_t>(std::count(outcome.err.begin(), outcome.err.end(), '\n'))) << outcome.err;
}

// Every table with meta lines names the version that wrote it, as --version
// says it; a table without them is only the header and rows.
TEST(BerCommand, MetaLinesNameTheProgramsVersion) {
  const ProgramOutcome version = RunProgram({.args = {"--version"}});
  ASSERT_EQ(version.status, 0);
  const std::string named = ", version " + version.out.substr(9, version.out.find('\n') - 9) + "\n";
  ASSERT_TRUE(version.out.starts_with("e2pr4sim ")) << version.out;
  struct TCase {
    std::vector<std::string> args;
    std::string firstLine;  // without the version
  };
  const std::vector<std::string> ideal = {"ber", "--snr", "10", "--bits", "3e4"};
  const std::vector<std::string> recording = {"ber", "--channel", "lorentz:2.5", "--snr", "16", "--bits", "3e4"};
  for (const TCase& c : {TCase{Plus(ideal, {"--meta"}), "# e2pr4sim ber"},
                         TCase{Plus(ideal, {"--shard", "1/2"}), "# e2pr4sim ber shard 1/2"},
                         TCase{Plus(recording, {"--meta"}), "# e2pr4sim ber"},
                         TCase{Plus(recording, {"--shard", "0/3"}), "# e2pr4sim ber shard 0/3"}, TCase{ideal, ""}}) {
    const ProgramOutcome outcome = RunProgram({.args = c.args});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    if (c.firstLine.empty()) EXPECT_EQ(outcome.out.find('#'), std::string::npos) << outcome.out;
    else EXPECT_TRUE(outcome.out.starts_with(c.firstLine + named)) << outcome.out;
  }
}

// --bits N runs at least N bits, rounded up to whole frames, however N is written.
TEST(BerCommand, BitsAreAtLeastTheBudgetInWholeFrames) {
  struct TCase {
    std::string bits, frame, ran;
  };
  for (const TCase& c : {TCase{"10000", "4096", "12288"}, TCase{"1000", "4096", "4096"}, TCase{"8192", "4096", "8192"},
                         TCase{"2.5e4", "1000", "25000"}, TCase{"2.5e4", "4096", "28672"}, TCase{"1e3", "7", "1001"}}) {
    SCOPED_TRACE("--bits " + c.bits + " --frame " + c.frame);
    const ProgramOutcome outcome = RunProgram({.args = {"ber", "--snr", "10", "--bits", c.bits, "--frame", c.frame}});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The row's third column: its bits.
    std::string row = outcome.out.substr(outcome.out.find('\n') + 1);
    for (int column = 0; column < 2; ++column) row.erase(0, row.find(',') + 1);
    EXPECT_EQ(row.substr(0, row.find(',')), c.ran);
  }
}

}  // namespace
