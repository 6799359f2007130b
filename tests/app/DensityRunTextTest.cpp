// The detection window's text for a recording channel: the counts line names
// SNR_p and the equaliser's figures, and the copied lines carry the run's own numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/text/DensityRunText.h"
#include "app/text/NumberText.h"
#include "channel/simulator/ChannelModel.h"

namespace {

// The pattern is fixed, so calls with the same SNR pass DetectRecordingRun the same arguments. The
// parity of k * 7 + k / 3 repeats 0 1 0: k = 3, 4, 5 give 22, 29, 36. A null SNR turns the noise
// off.
TRecordingRun ExampleRun(std::optional<double> snr) {
  std::int32_t precoded[kBitsPerRun];
  for (int k = 0; k < kBitsPerRun; ++k) precoded[k] = (k * 7 + k / 3) % 2;
  const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0};
  return DetectRecordingRun(precoded, settings, snr, 1, 1);
}

TEST(DensityRunText, TheCountsLineNamesSnrPAndTheBitsCounted) {
  const TRecordingRun run = ExampleRun(22.0);
  // The same run is added twice and the line then reports 80 bits, so one run adds 40.
  TDensityTally tally;
  tally.Add(run);
  tally.Add(run);
  const std::string line = DensityCountsLine(2, 22.0, run, tally);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // σ follows from the SNR as 10^(-22/20) = 0.0794, shown to three decimals.
  EXPECT_EQ(line.rfind("Run 2 · SNR_p 22.0 dB (σ 0.079) · this run: Viterbi ", 0), 0u) << line;
  EXPECT_NE(line.find("since the SNR and channel were set: 80 bits"), std::string::npos) << line;
  EXPECT_EQ(DensityCountsLine(1, std::nullopt, ExampleRun(std::nullopt), {}).rfind("Run 1 · noise off · this run: ", 0),
            0u);
}

// The equaliser's figures say the noise enhancement in words, with the design's own numbers.
TEST(DensityRunText, TheEqualisersFiguresSpellOutTheNoiseEnhancement) {
  const TRecordingRun run = ExampleRun(22.0);
  char figures[128];
  std::snprintf(figures, sizeof figures, "Equaliser: noise enhancement %.1f dB, SNR_det,eff %.1f dB",
                run.design.noiseEnhancementDb, run.design.snrDetEffDb);
  EXPECT_EQ(EqualizerFiguresLine(run.design), figures);
  // Only the copy's SNR is made infinite. The label holds a comma without a space, so the last ",
  // " is the separator before it, and the comparison covers just the ending, which must show ∞
  // with no unit.
  TEqualizerDesign noiseless = run.design;
  noiseless.snrDetEffDb = INFINITY;
  EXPECT_EQ(EqualizerFiguresLine(noiseless).substr(EqualizerFiguresLine(noiseless).rfind(", ")), ", SNR_det,eff ∞");
}

TEST(DensityRunText, TheCopiedLinesCarryTheRunsNumbersInTheirShortestForm) {
  const TRecordingRun run = ExampleRun(22.0);
  // These must stay equal to the settings in ExampleRun: the first line is written from them, the
  // other figures from the run.
  const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0};
  const std::string lines = DensityDetectionLines(22.0, settings, run);
  std::istringstream in(lines);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "Channel: lorentz:2.5 target epr4 taps 15 jitter 0");
  std::getline(in, line);
  EXPECT_EQ(line, "SNR_p: 22.0 dB");
  std::getline(in, line);
  EXPECT_EQ(line.rfind("Raw Data: ", 0), 0u);
  std::getline(in, line);
  // The space closing the prefix ends the number, so a value printed with further digits would not
  // match.
  EXPECT_EQ(line.rfind("Read-back Samples (from " + std::to_string(run.firstSample) +
                           "): " + ShortestDecimal(run.readBack[0]) + " ",
                       0),
            0u)
      << line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("Equaliser Taps (delay " + std::to_string(run.design.delay) +
                           "): " + ShortestDecimal(run.design.taps[0]) + " ",
                       0),
            0u)
      << line;
  std::getline(in, line);
  EXPECT_EQ(line, "Target g: 1 1 -1 -1") << "EPR4's coefficients, whose halves give its levels";
  std::getline(in, line);
  EXPECT_EQ(line.rfind("Equalised Samples: " + ShortestDecimal(run.equalized[0]) + " ", 0), 0u) << line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("Viterbi: ", 0), 0u);
  std::getline(in, line);
  EXPECT_EQ(line, "Errors: Viterbi " + std::to_string(run.userErrors));
  // The reads above take the lines in order, so one added, dropped or moved shifts the later
  // checks; this last read must find the text used up.
  EXPECT_FALSE(std::getline(in, line)) << "nine lines";
}

}  // namespace
