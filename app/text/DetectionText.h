#pragma once
// The detection window's text: its counts line, the lines Ctrl+C copies, and
// the numbers in them.

#include <optional>
#include <string>

#include "app/text/NumberText.h"
#include "channel/runs/RunDetection.h"

// The errors of the runs seen since the SNR was last set (or the noise
// switched, or the window opened): runs of one SNR only.
struct TDetectionTally {
  long long bits = 0, viterbiErrors = 0, thresholdErrors = 0;
  void Add(const TRunDetection& run);
};

// "12.0 dB" style: one decimal.
std::string SnrText(double snrDb);
// Two significant digits, the exponent without sign padding: "1.7e-3"; "0" for 0.
std::string ShortExponent(double value);
// Thousands separated by commas: "1,200".
std::string GroupedThousands(long long value);

// "Run n · SNR 12.0 dB (σ 0.397) · this run: Viterbi 0, threshold 7 errors · since the SNR was
// set: 1,200 bits, Viterbi BER 1.7e-3, threshold BER 1.9e-1"; "noise off" in place of the SNR.
std::string CountsLine(long run, std::optional<double> snrDb, const TRunDetection& detection,
                       const TDetectionTally& tally);

// The 44 noisy samples, each in its shortest decimal form, separated by spaces.
std::string NoisySamplesText(const TRunDetection& detection);

// The six lines Ctrl+C copies: SNR (or "SNR: off"), Raw Data, Noisy Samples, Viterbi, Threshold, Errors.
std::string DetectionLines(std::optional<double> snrDb, const TRunDetection& detection);
