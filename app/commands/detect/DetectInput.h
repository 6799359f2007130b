#pragma once
// What detect's samples are, as its options say, and the detector input made
// of them:
//  - no option (or --channel ideal): the ideal E2PR4 channel's noisy samples, the detector's input;
//  - --target T: the ideal channel's samples on T's trellis, the detector's input (levels 1/2 sum g_i x_{k-i},
//    x = 2c - 1), the last m samples the tail when terminated;
//  - --channel SHAPE:DS (with --snr, and --target, --taps, --jitter as for
//    `equalizer`): the read-back of that channel, from the first sample the
//    equaliser reads, r_{d-(N-1)} with d its delay and N its taps, as
//    detect.csv's read_back column lists them and `equalizer` prints d. The
//    MMSE equaliser designed for the channel, target, taps, jitter and SNR_p
//    turns R of them into R - (N - 1) detector inputs.
// The detector is the Viterbi detector on the target's trellis, or the one
// --detector names (--soft alone: bcjr); its decisions are the written
// (precoded) bits c_k, the user bits c_k xor c_{k-4}. A detector that reads the
// noise at its input (bcjr) is told its variance, --snr given: on the ideal
// channel SNR_det = 10 log10(E[y^2] / sigma^2) on the target's levels (E[y^2]
// = |g|^2 / 4, 2.5 for E2PR4, as the detection window's SNR); with --channel
// the equaliser's MSE at the operating point (noise, residual interference and
// jitter). Its predictor order is 0: the samples hold none of the quiet medium
// a noise predictor reads before and after the frame.

#include <optional>
#include <string>
#include <vector>

#include "app/commands/cli/CommandLine.h"
#include "channel/detectors/Detection.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/targets/PartialResponseTarget.h"

struct TDetectInput {
  TPartialResponseTarget target;
  std::vector<double> samples;                         // the detector's input
  std::optional<TDetectorNoise> noise = std::nullopt;  // with --snr
};

// The detector the request names. Throws std::invalid_argument for a name ParseDetectorChoice refuses.
TDetectorChoice DetectorChoiceOf(const DetectRequest& request);

// Empty, or the one line that says which options do not go together.
std::string CheckDetectRequest(const DetectRequest& request);

// Throws SampleInputError for too few samples, and what DesignEqualizer throws.
TDetectInput DetectorInputOf(const DetectRequest& request, std::vector<double> samples, TTermination termination);
