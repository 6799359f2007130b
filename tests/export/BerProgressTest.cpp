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
  const std::regex pointDone(R"(\r(10|11) dB: 2998272 bits, [0-9]+ events, [0-9.]+ Mbit/s, 0\.0 s left\x1b\[K\r?\n)");
  EXPECT_EQ(std::distance(std::sregex_iterator(outcome.err.begin(), outcome.err.end(), pointDone), {}), 2)
      << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with("snr_db,")) << "the table stays on standard output";
}

TEST(BerCommand, PrintsNoProgressWithoutATerminal) {
  const ProgramOutcome outcome = RunProgram({.args = kSweep, .env = {{"DISPLAY", std::nullopt}}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 3);
}

}  // namespace
