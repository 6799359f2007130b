/*
 * Detects the written bits of terminated frames for a target given at run time. The constructor
 * tabulates the target's branch levels; a detection then runs a forward pass that stores one
 * decision word a sample, and traces back through those words to the bits. A target with exactly
 * the E2PR4 levels goes to the dedicated detector instead, except in the reference path. The
 * decision buffers belong to the object and are reused, so threads must not share one.
 */
#include "channel/TargetViterbi.h"

#include <stdexcept>
#include <string>

namespace {

using TForward = void (*)(const trellis::TTargetLevels&, std::span<const double>, std::uint16_t*, double*);

bool HasAvx512() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
  }();
  return has;
}

// The widest forward pass this processor runs.
TForward FastestForward() {
  static const TForward forward = [] {
    __builtin_cpu_init();
    if (HasAvx512()) return &trellis::ForwardTargetAvx512;
    if (__builtin_cpu_supports("avx2")) return &trellis::ForwardTargetAvx2;
    return &trellis::ForwardTargetScalar;
  }();
  return forward;
}

trellis::TTargetLevels LevelsOf(const TPartialResponseTarget& target) {
  const int memory = target.Memory();
  if (memory < 1 || memory > kMaxTargetMemory)
    throw std::invalid_argument("a target's memory lies in 1 ... " + std::to_string(kMaxTargetMemory));
  trellis::TTargetLevels levels;
  levels.memory = memory;
  const int half = 1 << (memory - 1);
  for (int x = 0; x < 2; ++x)
    for (int n = 0; n < 2 * half; ++n) levels.level[x][n] = target.BranchLevel((n >> 1) + half * x, n & 1);
  return levels;
}

bool HasE2pr4Levels(const trellis::TTargetLevels& levels) {
  if (levels.memory != 4) return false;
  for (int x = 0; x < 2; ++x)
    for (int n = 0; n < kTrellisStates; ++n)
      if (levels.level[x][n] != trellis::BranchLevel(n, x)) return false;
  return true;
}

}  // namespace

// levels_ has to be declared before e2pr4Instance_, whose initialiser reads it.
TTargetViterbi::TTargetViterbi(const TPartialResponseTarget& target)
    : levels_(LevelsOf(target)), e2pr4Instance_(HasE2pr4Levels(levels_)) {}

void TTargetViterbi::CheckSizes(std::span<const double> samples, std::span<std::uint8_t> written) const {
  if (samples.size() != written.size() + static_cast<std::size_t>(levels_.memory))
    throw std::invalid_argument("a frame's samples are its bits and the target's tail");
}

void TTargetViterbi::Detect(std::span<const double> samples, std::span<std::uint8_t> written) {
  CheckSizes(samples, written);
  if (e2pr4Instance_) return e2pr4_.Detect(samples, TTermination::Terminated, written);
  // The buffer only grows, so the traceback is given the frame's own length rather than the
  // buffer's.
  if (decisions_.size() < samples.size()) decisions_.resize(samples.size());
  double metrics[kTrellisStates];
  FastestForward()(levels_, samples, decisions_.data(), metrics);
  trellis::TraceBackTarget(levels_.memory, decisions_.data(), samples.size(), written);
}

void TTargetViterbi::DetectPair(std::span<const double> firstSamples, std::span<const double> secondSamples,
                                std::span<std::uint8_t> firstWritten, std::span<std::uint8_t> secondWritten) {
  CheckSizes(firstSamples, firstWritten);
  CheckSizes(secondSamples, secondWritten);
  if (firstSamples.size() != secondSamples.size()) throw std::invalid_argument("a pair of frames needs one length");
  if (e2pr4Instance_)
    return e2pr4_.DetectPair(firstSamples, secondSamples, TTermination::Terminated, firstWritten, secondWritten);
  if (!HasAvx512()) {
    Detect(firstSamples, firstWritten);
    Detect(secondSamples, secondWritten);
    return;
  }
  const std::size_t steps = firstSamples.size();
  if (decisions_.size() < steps) decisions_.resize(steps);
  // Both frames' decisions are live until the tracebacks, so the second needs its own buffer.
  if (secondDecisions_.size() < steps) secondDecisions_.resize(steps);
  std::uint16_t* const decisions[2] = {decisions_.data(), secondDecisions_.data()};
  double firstMetrics[kTrellisStates], secondMetrics[kTrellisStates];
  double* const metrics[2] = {firstMetrics, secondMetrics};
  trellis::ForwardTargetAvx512Pair(levels_, {firstSamples, secondSamples}, decisions, metrics);
  trellis::TraceBackTarget(levels_.memory, decisions[0], steps, firstWritten);
  trellis::TraceBackTarget(levels_.memory, decisions[1], steps, secondWritten);
}

void TTargetViterbi::DetectReference(std::span<const double> samples, std::span<std::uint8_t> written) {
  CheckSizes(samples, written);
  if (decisions_.size() < samples.size()) decisions_.resize(samples.size());
  double metrics[kTrellisStates];
  // Takes the scalar pass whatever the processor or target, so its result can be held against
  // Detect's.
  trellis::ForwardTargetScalar(levels_, samples, decisions_.data(), metrics);
  trellis::TraceBackTarget(levels_.memory, decisions_.data(), samples.size(), written);
}
