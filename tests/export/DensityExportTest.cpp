// e2pr4sim --export DIR --snr DB --channel ...: detect.csv holds each run read
// back through that recording channel, as the library reads it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/text/BitText.h"
#include "app/text/NumberText.h"
#include "channel/runs/RecordingRun.h"
#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/Run.h"
#include "tests/export/ProgramRun.h"
#include "tests/files/ScratchFolder.h"

namespace {

// getline takes the newline off each line and adds no empty entry for the one that ends the file.
// A file that cannot be opened gives an empty list, which the size check in the test then reports.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DensityExport, DetectCsvHoldsEachRunReadBackThroughTheChosenChannel) {
  ScratchFolder scratch;
  const std::string dir = (scratch / "out").string();
  const ProgramOutcome outcome =
      RunProgram({.args = {"--export", dir, "--runs", "4", "--no-png", "--snr", "22", "--channel", "lorentz:2.5",
                           "--target", "epr4", "--jitter", "0.02"},
                  .env = {{"DISPLAY", std::nullopt}}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> lines = Lines(scratch / "out" / "detect.csv");
  // The header and four runs. The check is fatal because the loop below indexes lines[1] to
  // lines[4].
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "run,snr_p_db,channel,first_sample,read_back,equalized,viterbi,viterbi_errors");
  // Must agree with the command line above: lorentz at 2.5, target epr4, jitter 0.02. The 15 is
  // not given there; the rows show it as taps 15.
  const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0.02};
  TRunSeries series;
  TPlotBuffer plot;
  TRunRecord run;
  // The series is stepped from its start along with the rows, so row n is compared with the nth
  // record, and no run may be skipped.
  for (int n = 1; n <= 4; ++n) {
    series.Next(run, plot.ScanTable());
    const TRecordingRun expected = DetectRecordingRun(run.precodedBits, settings, 22.0, 1, n);
    EXPECT_EQ(lines[n], std::to_string(n) + ",22.0,channel lorentz:2.5 target epr4 taps 15 jitter 0.02," +
                            std::to_string(expected.firstSample) + "," + ShortestDecimals(expected.readBack) + "," +
                            ShortestDecimals(expected.equalized) + "," + BitText(expected.detectedUser) + "," +
                            std::to_string(expected.userErrors))
        << "run " << n;
  }
}

}  // namespace
