#pragma once
// One run of the simulator read back through noise, as the detection window
// shows it and the export's detect.csv lists it: the run's 40 precoded bits and
// the 4 tail bits of 0 that end the frame in state 0, their 44 clean samples,
// the same samples with the run's own noise, and both detectors' bits.
//
// The noise of run n (1 for the first) is one fixed pattern of 44 standard
// normals at (seed, kIdealRunNoiseStream, n), times the sigma of the SNR: a change
// of SNR scales the same pattern. The streams are listed in channel/noise/NoiseStreams.h.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "channel/detectors/Detection.h"
#include "channel/detectors/ErrorEvents.h"
#include "channel/noise/NoiseStreams.h"
#include "channel/simulator/ChannelModel.h"

constexpr int kRunSamples = kBitsPerRun + kTailSamples;
constexpr std::uint64_t kDefaultRunSeed = 1;

using TRunBits = std::array<std::uint8_t, kBitsPerRun>;
using TRunSamples = std::array<double, kRunSamples>;

// The fixed pattern of run `run` under `seed`.
TRunSamples RunNoisePattern(std::uint64_t seed, long run);

struct TRunDetection {
  TRunSamples clean{};                      // the target's levels -3 ... +3, tail included
  TRunSamples noisy{};                      // what the detectors read
  std::optional<double> sigma;              // none: the noise is off
  TRunBits sent{}, viterbi{}, threshold{};  // user bits
  std::array<std::uint8_t, kRunSamples> sentPrecoded{}, viterbiPrecoded{};  // tail bits included
  int viterbiErrors = 0, thresholdErrors = 0;
  std::vector<TErrorEvent> events;  // where the Viterbi path leaves the sent one
};

// snrDb empty: no noise. raw and precoded are the run's arrays.
TRunDetection DetectRun(const std::int32_t raw[kBitsPerRun], const std::int32_t precoded[kBitsPerRun],
                        std::optional<double> snrDb, std::uint64_t seed, long run);

// One past the last sample an error event changes: the event's own samples and,
// the target's memory being four bits, the four after it; at most the run's end.
std::int64_t EventSamplesEnd(const TErrorEvent& event);

// The squared Euclidean distance between the clean samples of the sent and the
// detected precoded paths over EventSamplesEnd's samples of an event.
double EventSquaredDistance(const TRunDetection& detection, const TErrorEvent& event);
