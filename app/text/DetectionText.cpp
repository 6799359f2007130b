/*
 * Formats the detection window's figures and joins them into the counts line and the copied lines.
 * The formatters for the SNR, exponents and grouped numbers also serve DensityRunText.cpp, so a
 * change to one shows in the text of both kinds of run. Error rates come from a TDetectionTally
 * that the caller grows run by run through Add.
 */
#include "app/text/DetectionText.h"

#include <cmath>
#include <cstdio>

#include "app/text/BitText.h"

void TDetectionTally::Add(const TRunDetection& run) {
  bits += kBitsPerRun;
  viterbiErrors += run.viterbiErrors;
  thresholdErrors += run.thresholdErrors;
}

std::string SnrText(double snrDb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f dB", snrDb);
  return text;
}

std::string ShortExponent(double value) {
  // Without this, zero would come out as "0.0e0".
  if (value == 0) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%.1e", value);
  // "1.7e-03" to "1.7e-3", "1.0e+00" to "1.0e0".
  std::string out(text);
  const std::size_t e = out.find('e');
  std::string mantissa = out.substr(0, e), exponent = out.substr(e + 1);
  const bool negative = exponent[0] == '-';
  // Skips the sign and the padding zeros: "-03" leaves "3" and "+10" leaves "10", while "+00"
  // leaves nothing, for which a single 0 is written.
  std::size_t digits = exponent.find_first_not_of("+-0");
  return mantissa + "e" + (negative ? "-" : "") + (digits == std::string::npos ? "0" : exponent.substr(digits));
}

std::string GroupedThousands(long long value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const std::size_t left = digits.size() - i;
    // `left` counts the characters from this one to the end, so 1200 gets its comma before the 2,
    // where three are left. The test for '-' keeps -120 from becoming "-,120".
    if (i > 0 && left % 3 == 0 && digits[i - 1] != '-') grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

namespace {

std::string Ber(long long errors, long long bits) {
  // A tally without bits gives a rate of 0 rather than a division by zero.
  return ShortExponent(bits ? static_cast<double>(errors) / static_cast<double>(bits) : 0.0);
}

}  // namespace

std::string CountsLine(long run, std::optional<double> snrDb, const TRunDetection& detection,
                       const TDetectionTally& tally) {
  char sigma[32] = "";
  if (detection.sigma) std::snprintf(sigma, sizeof sigma, "%.3f", *detection.sigma);
  const std::string noise = snrDb ? "SNR " + SnrText(*snrDb) + " (σ " + sigma + ")" : "noise off";
  return "Run " + std::to_string(run) + " · " + noise + " · this run: Viterbi " +
         std::to_string(detection.viterbiErrors) + ", threshold " + std::to_string(detection.thresholdErrors) +
         " errors · since the SNR was set: " + GroupedThousands(tally.bits) + " bits, Viterbi BER " +
         Ber(tally.viterbiErrors, tally.bits) + ", threshold BER " + Ber(tally.thresholdErrors, tally.bits);
}

std::string NoisySamplesText(const TRunDetection& detection) { return ShortestDecimals(detection.noisy); }

std::string DetectionLines(std::optional<double> snrDb, const TRunDetection& detection) {
  return "SNR: " + (snrDb ? SnrText(*snrDb) : std::string("off")) + "\nRaw Data: " + BitText(detection.sent) +
         "\nNoisy Samples: " + NoisySamplesText(detection) + "\nViterbi: " + BitText(detection.viterbi) +
         "\nThreshold: " + BitText(detection.threshold) + "\nErrors: Viterbi " +
         std::to_string(detection.viterbiErrors) + ", Threshold " + std::to_string(detection.thresholdErrors) + "\n";
}
