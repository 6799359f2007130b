// The detection window's counts line and copied lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/text/DetectionText.h"
#include "channel/noise/Noise.h"
#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/Run.h"

namespace {

struct TNumberCase {
  double value;
  const char* text;
};

// The last case checks the carry: 0.00999 is 9.99e-3, whose two-digit form would be 10e-3, so the
// exponent must step up to give 1.0e-2. Zero has no exponent and is printed bare.
TEST(DetectionText, ShortExponentKeepsTwoDigitsAndAPlainExponent) {
  for (const TNumberCase& c :
       {TNumberCase{0.0017, "1.7e-3"}, TNumberCase{0.19, "1.9e-1"}, TNumberCase{0, "0"}, TNumberCase{1, "1.0e0"},
        TNumberCase{2.5e-12, "2.5e-12"}, TNumberCase{0.00999, "1.0e-2"}})
    EXPECT_EQ(ShortExponent(c.value), c.text) << c.value;
}

TEST(DetectionText, ThousandsAreGroupedWithCommas) {
  for (const auto& [value, text] : {std::pair{0LL, "0"}, std::pair{999LL, "999"}, std::pair{1200LL, "1,200"},
                                    std::pair{1234567LL, "1,234,567"}, std::pair{100000LL, "100,000"}})
    EXPECT_EQ(GroupedThousands(value), text);
}

// A new series is made on each call, so Next yields its first run. The plot buffer only supplies
// the scan table that Next asks for.
TRunDetection FirstRun(std::optional<double> snr) {
  TRunSeries series;
  TPlotBuffer plot;
  TRunRecord run;
  series.Next(run, plot.ScanTable());
  return DetectRun(run.rawBits, run.precodedBits, snr, kDefaultRunSeed, 1);
}

TEST(DetectionText, TheCountsLineHasTheWindowsFormat) {
  const TRunDetection run = FirstRun(12.0);
  // The tally is filled by hand, independently of the run, to fix the rates: 2 / 1200 = 0.00167
  // gives 1.7e-3 and 228 / 1200 = 0.19 gives 1.9e-1.
  TDetectionTally tally;
  tally.bits = 1200;
  tally.viterbiErrors = 2;
  tally.thresholdErrors = 228;
  // The σ is the square root of 2.5 * 10^(-12/10) = 0.158, which is 0.397. The run's own error
  // counts are taken from the run, as they depend on its noise.
  const std::string expected = "Run 7 · SNR 12.0 dB (σ 0.397) · this run: Viterbi " +
                               std::to_string(run.viterbiErrors) + ", threshold " +
                               std::to_string(run.thresholdErrors) +
                               " errors · since the SNR was set: 1,200 bits, Viterbi BER 1.7e-3, threshold BER 1.9e-1";
  EXPECT_EQ(CountsLine(7, 12.0, run, tally), expected);
  EXPECT_NE(CountsLine(7, std::nullopt, FirstRun(std::nullopt), tally)
                .find("Run 7 · noise off · this run: Viterbi 0, threshold 0"),
            std::string::npos);
}

// Every noisy sample reads back to the very value the detectors used.
TEST(DetectionText, CopiedSamplesReadBackExactly) {
  const TRunDetection run = FirstRun(3.5);
  const std::string lines = DetectionLines(3.5, run);
  EXPECT_EQ(lines.rfind("SNR: 3.5 dB\nRaw Data: ", 0), 0u) << lines;
  std::istringstream in(NoisySamplesText(run));
  int k = 0;
  for (std::string token; in >> token; ++k) {
    // An assertion, not an expectation, so that a surplus token stops the test before it indexes
    // past the samples.
    ASSERT_LT(k, kRunSamples);
    EXPECT_EQ(std::strtod(token.c_str(), nullptr), run.noisy[k]) << token;
  }
  // The loop would also pass on too few tokens, so the count is checked at the end.
  EXPECT_EQ(k, kRunSamples);
  EXPECT_EQ(DetectionLines(std::nullopt, FirstRun(std::nullopt)).rfind("SNR: off\n", 0), 0u);
}

}  // namespace
