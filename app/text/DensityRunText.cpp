/*
 * Puts together the detection window's text for runs held in a TRecordingRun. Both counts lines go
 * through CountsLineOf and differ only in the name of the SNR, while the copied lines are built
 * separately, as the ideal target's leave out the read-back and the taps. The error rate comes
 * from a TDensityTally that the caller grows through Add; nothing here starts it afresh.
 */
#include "app/text/DensityRunText.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/text/BitText.h"
#include "app/text/DetectionText.h"
#include "app/text/NumberText.h"

namespace {

// snrName: "SNR_p" on a recording channel, "SNR" on the ideal one.
std::string NoiseText(std::string_view snrName, std::optional<double> snrDb, const TRecordingRun& detection) {
  // Both values are needed: sigma is dereferenced below, so an SNR without a sigma also reads
  // "noise off".
  if (!snrDb || !detection.sigma) return "noise off";
  char sigma[32];
  std::snprintf(sigma, sizeof sigma, "%.3f", *detection.sigma);
  return std::string(snrName) + " " + SnrText(*snrDb) + " (σ " + sigma + ")";
}

// The settings line begins with the word "channel", which the line's label already says.
std::string ChannelSettings(const TRecordingRunSettings& settings) {
  // The prefix includes its space, so that the settings follow "Channel: " directly; a line that
  // begins otherwise is kept whole.
  constexpr std::string_view kChannelWord = "channel ";
  std::string line = RecordingSettingsLine(settings);
  if (line.starts_with(kChannelWord)) line.erase(0, kChannelWord.size());
  return line;
}

// Without bits the division would be 0 by 0, and ShortExponent cannot word a NaN. With 3 errors in
// 400 bits the rate is 0.0075, written "7.5e-3".
std::string BerText(long long errors, long long bits) { return bits ? ShortExponent(double(errors) / bits) : "0"; }

}  // namespace

std::string EqualizerFiguresLine(const TEqualizerDesign& design) {
  char text[128];
  // printf would write an infinite figure as "inf", so that case has a format of its own with the
  // ∞ sign.
  if (std::isfinite(design.snrDetEffDb))
    std::snprintf(text, sizeof text, "Equaliser: noise enhancement %.1f dB, SNR_det,eff %.1f dB",
                  design.noiseEnhancementDb, design.snrDetEffDb);
  else
    std::snprintf(text, sizeof text, "Equaliser: noise enhancement %.1f dB, SNR_det,eff ∞", design.noiseEnhancementDb);
  return text;
}

void TDensityTally::Add(const TRecordingRun& run) {
  // Counts the bits this run really sent, where TDetectionTally adds a fixed number, so runs of
  // different lengths weigh in the BER by their length.
  bits += static_cast<long long>(run.sentUser.size());
  errors += run.userErrors;
}

namespace {

// The tally is printed as handed in: it covers the current run only if the caller has added that
// run before.
std::string CountsLineOf(std::string_view snrName, long run, std::optional<double> snrDb,
                         const TRecordingRun& detection, const TDensityTally& tally) {
  return "Run " + std::to_string(run) + " · " + NoiseText(snrName, snrDb, detection) + " · this run: Viterbi " +
         std::to_string(detection.userErrors) +
         " errors · since the SNR and channel were set: " + GroupedThousands(tally.bits) + " bits, Viterbi BER " +
         BerText(tally.errors, tally.bits);
}

}  // namespace

std::string DensityCountsLine(long run, std::optional<double> snrPeakDb, const TRecordingRun& detection,
                              const TDensityTally& tally) {
  return CountsLineOf("SNR_p", run, snrPeakDb, detection, tally);
}

std::string IdealTargetCountsLine(long run, std::optional<double> snrDb, const TRecordingRun& detection,
                                  const TDensityTally& tally) {
  return CountsLineOf("SNR", run, snrDb, detection, tally);
}

// Follows the signal from the sent bits through read-back and equaliser to the detector's
// decisions. The labels carry firstSample and the delay, without which the sample and tap lists
// could not be lined up with the bits.
std::string DensityDetectionLines(std::optional<double> snrPeakDb, const TRecordingRunSettings& settings,
                                  const TRecordingRun& detection) {
  return "Channel: " + ChannelSettings(settings) +
         "\nSNR_p: " + (snrPeakDb ? SnrText(*snrPeakDb) : std::string("off")) +
         "\nRaw Data: " + BitText(detection.sentUser) + "\nRead-back Samples (from " +
         std::to_string(detection.firstSample) + "): " + ShortestDecimals(detection.readBack) +
         "\nEqualiser Taps (delay " + std::to_string(detection.design.delay) +
         "): " + ShortestDecimals(detection.design.taps) +
         "\nTarget g: " + ShortestDecimals(detection.design.target.g) +
         "\nEqualised Samples: " + ShortestDecimals(detection.equalized) +
         "\nViterbi: " + BitText(detection.detectedUser) + "\nErrors: Viterbi " + std::to_string(detection.userErrors) +
         "\n";
}

std::string IdealTargetDetectionLines(std::optional<double> snrDb, const TRecordingRun& detection) {
  // The samples come from the same `equalized` field as in DensityDetectionLines, but carry the
  // label Noisy Samples here.
  return "Channel: ideal target " + detection.design.target.name +
         "\nSNR: " + (snrDb ? SnrText(*snrDb) : std::string("off")) + "\nRaw Data: " + BitText(detection.sentUser) +
         "\nTarget g: " + ShortestDecimals(detection.design.target.g) +
         "\nNoisy Samples: " + ShortestDecimals(detection.equalized) + "\nViterbi: " + BitText(detection.detectedUser) +
         "\nErrors: Viterbi " + std::to_string(detection.userErrors) + "\n";
}
