// e2pr4sim code, run as the command line runs it: a hand-checked alist code,
// a table's code, and the one-line refusals of what it cannot read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/cli/CommandLine.h"

namespace {

// Standard output and standard error are kept apart, so a test can require that a refusal prints
// nothing on the first.
struct TOutcome {
  int status;
  std::string out, err;
};

// The arguments leave out the program's own name. Only a Code action reaches RunCommand; any other
// parse result is answered by AnswerCommandLine, and both paths return the exit status.
TOutcome RunProgram(std::vector<const char*> arguments) {
  const TCommandLine commandLine = ParseCommandLine(arguments);
  std::ostringstream out, err;
  const int status = commandLine.Action == TCommandLine::TAction::Code
                         ? RunCommand(commandLine, {stdin, out, err, false})
                         : AnswerCommandLine(commandLine, out, err);
  return {status, out.str(), err.str()};
}

class CodeCommandTest : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to the program. A file of the same name is overwritten.
    std::ofstream(path) << text;
    return path.string();
  }
};

TEST_F(CodeCommandTest, PrintsTheHammingCodeByHand) {
  // H = [1110100; 1101010; 1011001]: rank 3, bits 0 and 1 share two checks (girth 4).
  const std::string file = Write("hamming.alist",
                                 "7 3\n3 4\n3 2 2 2 1 1 1\n4 4 4\n1 2 3\n1 2 0\n1 3 0\n2 3 0\n1 0 0\n2 0 0\n3 0 0\n"
                                 "1 2 3 5\n1 2 4 6\n1 3 4 7\n");
  const TOutcome outcome = RunProgram({"code", "--code", file.c_str()});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The newlines around each expected text force a whole-line match, so "k: 4" cannot be found
  // inside "k: 42". Degrees read as degree:count, and the column degrees 3 2 2 2 1 1 1 therefore
  // give 1:3 2:3 3:1.
  for (const char* line :
       {"\nn: 7\n", "\nk: 4\n", "\nrank: 3\n", "\nvariable_degrees: 1:3 2:3 3:1\n", "\ncheck_degrees: 4:3\n",
        "\ngirth: 4\n", "\nencoder: Gaussian elimination over GF(2)\n", "\ninformation_bits: 0-3\n"})
    EXPECT_NE(outcome.out.find(line), std::string::npos) << line;
}

TEST_F(CodeCommandTest, PrintsATablesCode) {
  const TOutcome outcome = RunProgram({"code", "--code", "802.16e:1/2:2304"});
  EXPECT_EQ(outcome.status, 0);
  for (const char* line :
       {"\nn: 2304\n", "\nk: 1152\n", "\nrate: 0.5\n", "\nvariable_degrees: 2:1056 3:768 6:480\n",
        "\ncheck_degrees: 6:768 7:384\n", "\ngirth: 6\n", "\nencoder: dual-diagonal back-substitution\n"})
    EXPECT_NE(outcome.out.find(line), std::string::npos) << line;
}

TEST_F(CodeCommandTest, RefusesAMalformedFileInOneLine) {
  const std::string file = Write("short.alist", "3 1\n1 3\n1 1 1\n3\n1\n1\n");
  const TOutcome outcome = RunProgram({"code", "--code", file.c_str()});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "e2pr4sim: " + file + ": line 7: the file ends before column 3's list\n");
}

TEST_F(CodeCommandTest, RefusesAnEndlessInputAtOnce) {
  // This device never ends and never yields a newline, so a reader that waited for either would
  // hang here instead of failing.
  const TOutcome outcome = RunProgram({"code", "--code", "/dev/zero"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("not an alist file"), std::string::npos) << outcome.err;
}

TEST_F(CodeCommandTest, CodeBerWritesARowAPointOnTheAwgnChannel) {
  // The target of 1000 frame errors cannot be reached in 64 frames, so each point runs all 64 and
  // the counts are fixed. The range 3:4:1 gives two points, 3 and 4 dB.
  const TOutcome outcome = RunProgram({"code-ber", "--code", "802.11n:5/6:648", "--snr", "3:4:1", "--max-frames", "64",
                                       "--frame-errors", "1000", "--threads", "1", "--iterations", "7"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  std::istringstream lines(outcome.out);
  std::string header, low, high, extra;
  std::getline(lines, header);
  std::getline(lines, low);
  std::getline(lines, high);
  // A fourth line would mean more than the header and one row for each of the two points.
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_EQ(header,
            "snr_db,code,rate,decoder,schedule,iterations,frames,frame_errors,fer,fer_low,fer_high,bits,bit_errors,ber,"
            "mean_iterations");
  EXPECT_TRUE(low.starts_with("3,802.11n:5/6:648,0.8333333333333334,nms:0.75,layered,7,64,")) << low;
  EXPECT_TRUE(high.starts_with("4,802.11n:5/6:648,")) << high;
  EXPECT_NE(low.find(",34560,"), std::string::npos) << low;  // 64 frames of 540 information bits
  EXPECT_TRUE(high.ends_with(",7")) << high;                 // no --stop: every frame takes the whole budget
}

TEST_F(CodeCommandTest, CodeBerRefusesAnIterationBudgetOutOfRange) {
  // Zero is the first value below the accepted range, so this pins the lower bound.
  const TOutcome outcome = RunProgram({"code-ber", "--code", "802.11n:5/6:648", "--iterations", "0"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("--iterations needs a whole number from 1 to 999999"), std::string::npos) << outcome.err;
}

TEST_F(CodeCommandTest, NeedsACode) {
  const TOutcome outcome = RunProgram({"code"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("code needs --code"), std::string::npos) << outcome.err;
}

}  // namespace
