#include "channel/runs/RunTrellis.h"

#include <limits>

#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/ViterbiTrellis.h"

namespace {

constexpr int Next(int state, int bit) { return ((state << 1) & (kTrellisStates - 1)) | bit; }

// The noiseless sample of the step from `state` that adds `bit`: the trellis's
// branch into the next state from its predecessor whose oldest bit is b[k-4].
constexpr double Level(int state, int bit) {
  return trellis::BranchLevel(Next(state, bit), state >> (kTargetMemory - 1));
}

// Appends the tail's bits of 0 from the path's state at time kBitsPerRun.
void AddTail(TTrellisPath& path) {
  for (int t = kBitsPerRun; t < kRunSamples; ++t) path[t + 1] = static_cast<std::uint8_t>(Next(path[t], 0));
}

}  // namespace

TRunTrellis BuildRunTrellis(std::span<const double, kRunSamples> samples) {
  constexpr double kUnreached = std::numeric_limits<double>::infinity();
  std::array<double, kTrellisStates> metric;
  metric.fill(kUnreached);
  metric[0] = 0;
  // from[t][s]: the state at time t that the survivor of s at time t + 1 comes from.
  std::array<std::array<std::uint8_t, kTrellisStates>, kRunSamples> from{};
  for (int t = 0; t < kRunSamples; ++t) {
    std::array<double, kTrellisStates> next;
    next.fill(kUnreached);
    const int bits = t < kBitsPerRun ? 2 : 1;  // the tail adds only 0
    for (int s = 0; s < kTrellisStates; ++s) {
      if (metric[s] == kUnreached) continue;
      for (int bit = 0; bit < bits; ++bit) {
        const double error = samples[t] - Level(s, bit);
        const double candidate = metric[s] + error * error;
        const int n = Next(s, bit);
        if (candidate < next[n]) next[n] = candidate, from[t][n] = static_cast<std::uint8_t>(s);
      }
    }
    metric = next;
  }
  TRunTrellis trellis;
  for (int end = 0; end < kTrellisStates; ++end) {
    TTrellisPath& path = trellis.survivors[end];
    path[kBitsPerRun] = static_cast<std::uint8_t>(end);
    for (int t = kBitsPerRun; t > 0; --t) path[t - 1] = from[t - 1][path[t]];
    AddTail(path);
  }
  // The maximum-likelihood path is the detector's, as every other view of the run reads it.
  std::array<std::uint8_t, kRunSamples> detected{};  // the tail's bits stay 0
  BuildDetector("viterbi", {E2pr4Target()})->Detect({samples, std::span(detected).first(kBitsPerRun)});
  trellis.best = PathOfBits(detected);
  return trellis;
}

TTrellisPath PathOfBits(std::span<const std::uint8_t, kRunSamples> precoded) {
  TTrellisPath path{};
  for (int t = 0; t < kRunSamples; ++t) path[t + 1] = static_cast<std::uint8_t>(Next(path[t], precoded[t] & 1));
  return path;
}

std::array<std::uint8_t, kRunSamples> BitsOfPath(const TTrellisPath& path) {
  std::array<std::uint8_t, kRunSamples> bits{};
  for (int t = 0; t < kRunSamples; ++t) bits[t] = path[t + 1] & 1;
  return bits;
}
