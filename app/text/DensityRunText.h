#pragma once
// The detection window's text for a recording channel: its counts line, which
// names the SNR as SNR_p, and the lines Ctrl+C copies.

#include <optional>
#include <string>

#include "channel/runs/RecordingRun.h"

// The user-bit errors of the runs seen since the counts started.
struct TDensityTally {
  long long bits = 0, errors = 0;
  void Add(const TRecordingRun& run);
};

// "Run n · SNR_p 22.0 dB (σ 0.079) · this run: Viterbi 0 errors · since the SNR and channel were set:
// 400 bits, Viterbi BER 0"; "noise off" in place of the SNR. The channel row shows the settings.
std::string DensityCountsLine(long run, std::optional<double> snrPeakDb, const TRecordingRun& detection,
                              const TDensityTally& tally);

// The equaliser's figures, beside the SNR row: "Equaliser: noise enhancement 1.2 dB, SNR_det,eff 15.3 dB"
// (the detector's effective SNR). Said in words here, they need no room in the counts line.
std::string EqualizerFiguresLine(const TEqualizerDesign& design);

// The lines Ctrl+C copies: the settings in one line, SNR_p (or "SNR_p: off"), Raw Data, Read-back
// Samples (with the index of the first), Equaliser Taps (with the delay), Equalised Samples, Viterbi, Errors.
std::string DensityDetectionLines(std::optional<double> snrPeakDb, const TRecordingRunSettings& settings,
                                  const TRecordingRun& detection);
