#pragma once
// One run of the simulator written on a recording channel at a density and
// read back, as the detection window shows it for a recording channel: the
// run's 40 precoded bits are the written bits c_k, the m tail bits of 0 end the
// frame in state 0, the medium is quiet around them; the read-back covers the
// samples the equaliser reads; the equaliser is designed for the run's settings
// at the operating noise; the target's Viterbi detector reads its output.
//
// The noise of run n (1 for the first) is one fixed pattern of standard normals
// at (seed, kRecordingRunNoiseStream, n), one a read-back sample, times the sigma
// of SNR_p; the shift of transition k at position k of the normals at (seed,
// kRecordingRunJitterStream, n), times sigma_j / T. A change of SNR or jitter
// scales the same patterns. A noise-predictive detector of order L also reads L
// samples of the quiet medium on either side of the frame: the read-back goes on
// L samples further each way, the noise after it at the pattern's next
// positions, the noise of the j-th sample ahead of it (j = 1 ... L) at position
// j - 1 of (seed, kRecordingRunLeadNoiseStream, n), so the frame's own samples
// keep theirs whatever L is. The streams are listed in channel/noise/NoiseStreams.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "channel/detectors/DetectorTable.h"
#include "channel/noise/NoiseStreams.h"
#include "channel/recording/Equalizer.h"
#include "channel/simulator/ChannelModel.h"

struct TRecordingRunSettings {
  TRecordingChannel channel;                     // shape and Ds; phase 0, Kt 64
  std::optional<TPartialResponseTarget> target;  // none: the optimised (generalised, length 5) target
  int taps = 15;
  double jitter = 0;                    // sigma_j / T
  TDetectorChoice detector{"viterbi"};  // the detector the run is read with
};

struct TRecordingRun {
  TEqualizerDesign design;
  std::optional<double> sigma;                       // none: the noise is off
  long firstSample = 0;                              // the sample index of readBack[0]
  std::vector<double> readBack;                      // r_n with its noise and jitter
  std::vector<double> equalized;                     // z_k, k = 0 ... Nf + m - 1
  std::vector<double> before, after;                 // z_{-L ... -1} and z_{Nf+m ... Nf+m+L-1}: a predictor's
  std::vector<double> soft;                          // a soft-output detector's LLRs, Nf; else empty
  std::vector<std::uint8_t> written;                 // c_k, Nf bits
  std::vector<std::uint8_t> detected;                // the detector's c_k, Nf bits
  std::vector<std::uint8_t> sentUser, detectedUser;  // user bits (the precoder undone)
  int writtenErrors = 0, userErrors = 0;
};

// snrPeakDb: SNR_p in dB, none for no noise; precoded: the run's written bits.
// Throws what DesignEqualizer throws for settings it cannot design.
TRecordingRun DetectRecordingRun(const std::int32_t precoded[kBitsPerRun], const TRecordingRunSettings& settings,
                                 std::optional<double> snrPeakDb, std::uint64_t seed, long run);

// The written frame c_k of a run: its Nf precoded bits, then the tail of m zeros.
std::vector<std::uint8_t> RunFrame(const std::int32_t precoded[kBitsPerRun], int memory);
// The run's read-back without its noise at t = n + phase + shift, n = firstSample
// ... firstSample + count - 1: the frame through the channel with the run's
// transition shifts (its jitter pattern).
std::vector<double> RunReadBack(const TRecordingRunSettings& settings, std::span<const std::uint8_t> frame,
                                double shift, long firstSample, std::size_t count, std::uint64_t seed, long run);
// The run's noise pattern, count values times sigma: readBack[i]'s noise at position i.
std::vector<double> RunNoise(std::uint64_t seed, long run, std::size_t count, double sigma);

// The noiseless read-back r(t) = sum_k d_k s(t - k) - [s(inf) - s(-inf)] / 2 of written bits `frame`
// (c_k for k = 0 ... frame.size() - 1, the quiet medium elsewhere) at time t in
// bit periods, untruncated: sample n of ReadBack is r(n + phase) but for the
// bit response's truncation.
double ReadBackAt(const TRecordingChannel& channel, std::span<const std::uint8_t> frame, double t);

// The settings in one line, e.g. "channel lorentz:2.5 target epr4 taps 15 jitter 0".
std::string RecordingSettingsLine(const TRecordingRunSettings& settings);
