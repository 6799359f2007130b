// e2pr4sim ber --find over densities where some searches cannot reach the BER
// within --max-bits: the sweep goes on past them, each gets a row that says
// why, the table is whole, --resume has nothing left to run, and the exit
// status says that some failed.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/export/ProgramRun.h"
#include "tests/files/ScratchFolder.h"

namespace {

// With 3 taps, PR4 reaches 1e-3 at Ds 1 and 1.5; at Ds 2 no point up to 80 dB
// sees an event in 1e7 bits, and at Ds 2.5 none down from 80 dB falls below it.
const std::vector<std::string> kSweep{
    "ber",    "--channel", "lorentz:1:2.5:0.5", "--target", "pr4",       "--taps", "3",
    "--find", "1e-3",      "--max-bits",        "1e7",      "--threads", "1",      "--meta"};
const std::string kFailedLine =
    "e2pr4sim: --find: 2 of 4 searches found no SNR for their BER; their rows' reason says why\n";

std::string WithLineField(const std::string& text, std::size_t lineIndex, std::size_t field, const std::string& value) {
  std::vector<std::string> lines = Split(text, '\n');
  std::vector<std::string> fields = Split(lines.at(lineIndex), ',');
  fields.at(field) = value;
  std::string line, joined;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
  lines[lineIndex] = line;
  for (const std::string& each : lines) joined += each + "\n";
  return joined;
}

}  // namespace

TEST(BerFailedSearch, TheSweepGoesOnAndEachFailedRowSaysWhy) {
  ScratchFolder scratch;
  const std::string table = (scratch / "f.csv").string();
  const ProgramOutcome run =
      RunProgram({.args = With(kSweep, {"--out", table, "--plot", (scratch / "f.svg").string()})});
  EXPECT_EQ(run.status, 1);
  ASSERT_TRUE(run.err.ends_with("\n" + kFailedLine)) << run.err;
  for (const std::string& line : Split(run.err.substr(0, run.err.size() - kFailedLine.size()), '\n'))
    EXPECT_TRUE(line.starts_with("e2pr4sim: search ")) << "only progress lines before it: " << line;

  const std::vector<std::string> lines = Split(Contents(table), '\n');
  ASSERT_EQ(lines.size(), 7u) << "meta lines, header and all four rows, not cut short";
  EXPECT_EQ(lines[2], "channel,density,target,taps,jitter,ber,snr_db,snr_t_db,snr_low_db,snr_high_db,bits,reason");
  for (std::size_t row = 3; row < 7; ++row) {
    const std::vector<std::string> fields = Split(lines[row], ',');
    ASSERT_EQ(fields.size(), 12u) << lines[row];
    const bool failed = row >= 5;
    EXPECT_EQ(fields[11].empty(), !failed) << lines[row];
    for (std::size_t snr = 6; snr < 10; ++snr) EXPECT_EQ(fields[snr].empty(), failed) << lines[row];
  }
  EXPECT_EQ(lines[5].substr(lines[5].rfind(',') + 1), "80 dB: 0 of 100 error events in 9998336 bits (--max-bits)");
  EXPECT_EQ(lines[6].substr(lines[6].rfind(',') + 1), "no SNR from -20 to 80 dB crosses BER 0.001");
  EXPECT_GT(std::filesystem::file_size(scratch / "f.svg"), 0u) << "the figure of the searches that found their SNR";

  const std::string whole = Contents(table);
  const ProgramOutcome resumed = RunProgram({.args = With(kSweep, {"--resume", table})});
  EXPECT_EQ(resumed.status, 1);
  EXPECT_EQ(resumed.err, kFailedLine) << "no search left to run";
  EXPECT_EQ(Contents(table), whole);

  const ProgramOutcome plotted = RunProgram({.args = {"ber-plot", table, "--plot", (scratch / "p.svg").string()}});
  EXPECT_EQ(plotted.status, 0) << plotted.err;
}

// The row check holds a failed row to what a failed search writes.
TEST(BerFailedSearch, AFailedRowWithAnSnrIsRefusedByItsLine) {
  ScratchFolder scratch;
  const std::string table = (scratch / "f.csv").string();
  ASSERT_EQ(RunProgram({.args = With(kSweep, {"--out", table})}).status, 1);
  Put(table, WithLineField(Contents(table), 5, 6, "30"));
  const std::string before = Contents(table);
  const ProgramOutcome resumed = RunProgram({.args = With(kSweep, {"--resume", table})});
  EXPECT_EQ(resumed.status, 1);
  EXPECT_EQ(resumed.err,
            "e2pr4sim: --resume '" + table + "': line 6: '30' is not empty, as a failed search leaves it\n");
  EXPECT_EQ(Contents(table), before);
}
