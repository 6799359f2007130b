#pragma once
// The detection window's text for a run in the recording run's form: a
// recording channel's, whose counts line names the SNR as SNR_p, and the ideal
// channel's with a target other than E2PR4 (channel/runs/IdealTargetRun.h),
// whose SNR is the ideal channel's. Their counts lines and the lines Ctrl+C copies.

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

// The same for the ideal channel with its own target: "Run n · SNR 12.0 dB (σ 0.056) · ...".
std::string IdealTargetCountsLine(long run, std::optional<double> snrDb, const TRecordingRun& detection,
                                  const TDensityTally& tally);

// The equaliser's figures, beside the SNR row: "Equaliser: noise enhancement 1.2 dB, SNR_det,eff 15.3 dB"
// (the detector's effective SNR). Said in words here, they need no room in the counts line.
std::string EqualizerFiguresLine(const TEqualizerDesign& design);

// The lines Ctrl+C copies: the settings in one line, SNR_p (or "SNR_p: off"), Raw Data, Read-back
// Samples (with the index of the first), Equaliser Taps (with the delay), Equalised Samples, Viterbi, Errors.
std::string DensityDetectionLines(std::optional<double> snrPeakDb, const TRecordingRunSettings& settings,
                                  const TRecordingRun& detection);

// The lines Ctrl+C copies on the ideal channel with its own target: Channel (ideal and the target's name),
// SNR (or "SNR: off"), Raw Data, Target g, Noisy Samples (the Nf + m detector inputs), Viterbi, Errors.
std::string IdealTargetDetectionLines(std::optional<double> snrDb, const TRecordingRun& detection);
