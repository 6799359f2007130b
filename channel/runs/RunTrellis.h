#pragma once
// The trellis of one run's 44 samples as the detection window draws it: 16
// states (the last four precoded bits, the newest in bit 0) at 45 times, the
// survivor of every state at the end of the data (time 40) traced back to the
// start, and the paths of the sent and the detected precoded bits. The last
// four steps are the tail, whose bits are 0. The survivors come from the same
// add-compare-select as the detection library's, keeping every decision, since
// a run is only 44 steps; the best path is the seam's Viterbi detector's.

#include <array>
#include <cstdint>
#include <span>

#include "channel/runs/RunDetection.h"

constexpr int kTrellisTimes = kRunSamples + 1;

// A path: its state at each time, 0 at time 0.
using TTrellisPath = std::array<std::uint8_t, kTrellisTimes>;

struct TRunTrellis {
  // The survivor of each state at time kBitsPerRun, its tail appended.
  std::array<TTrellisPath, kTrellisStates> survivors{};
  // The maximum-likelihood path, ending in state 0 after the tail: the Viterbi detector's.
  TTrellisPath best{};
};

TRunTrellis BuildRunTrellis(std::span<const double, kRunSamples> samples);

// The states of precoded bits from the zero history.
TTrellisPath PathOfBits(std::span<const std::uint8_t, kRunSamples> precoded);

// The precoded bit each step of a path adds (bit 0 of its next state).
std::array<std::uint8_t, kRunSamples> BitsOfPath(const TTrellisPath& path);
