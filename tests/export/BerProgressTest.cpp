// e2pr4sim ber started as a user starts it: a progress line a point on a
// terminal, nothing on standard error otherwise, the table on standard output.

#include <gtest/gtest.h>

#include <regex>

#include "tests/export/ProgramRun.h"

namespace {

const std::vector<std::string> kSweep = {"ber", "--snr", "10:11", "--bits", "3e6", "--frame", "4096", "--threads", "1"};

TEST(BerCommand, ShowsAProgressLineAPointOnATerminal) {
  const ProgramOutcome outcome = RunProgram({.args = kSweep, .env = {{"DISPLAY", std::nullopt}}, .terminal = true});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Each point's line ends with its final counts and a new line (which the terminal may send as \r\n).
  const std::regex pointDone(R"(\r(10|11) dB: 3002368 bits, [0-9]+ events, [0-9.]+ Mbit/s, 0\.0 s left\x1b\[K\r?\n)");
  EXPECT_EQ(std::distance(std::sregex_iterator(outcome.err.begin(), outcome.err.end(), pointDone), {}), 2)
      << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with("snr_db,")) << "the table stays on standard output";
}

// On a recording channel each point's line says where the point stands, and
// points of one SNR at two densities each get a line of their own.
TEST(BerCommand, ARecordingChannelsProgressLineNamesTheDensityAndTarget) {
  const ProgramOutcome outcome = RunProgram({.args = {"ber", "--channel", "lorentz:2:2.5:0.5", "--target", "pr4,epr4",
                                                      "--snr", "16", "--bits", "3e5", "--threads", "1"},
                                             .env = {{"DISPLAY", std::nullopt}},
                                             .terminal = true});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  for (const char* where : {"lorentz:2, pr4", "lorentz:2, epr4", "lorentz:2.5, pr4", "lorentz:2.5, epr4"}) {
    const std::regex pointDone(std::string(R"(\r)") + where +
                               R"(, 16 dB: 303104 bits, [0-9]+ events, [0-9.]+ Mbit/s, 0\.0 s left\x1b\[K\r?\n)");
    EXPECT_EQ(std::distance(std::sregex_iterator(outcome.err.begin(), outcome.err.end(), pointDone), {}), 1)
        << where << " in " << outcome.err;
  }
}

TEST(BerCommand, PrintsNoProgressWithoutATerminal) {
  const ProgramOutcome outcome = RunProgram({.args = kSweep, .env = {{"DISPLAY", std::nullopt}}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 3);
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
