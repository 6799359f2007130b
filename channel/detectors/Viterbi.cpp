/*
 * Detects bits in two stages: a forward pass leaves one decision word a step and the final
 * metrics, then a trace back follows those words from the end state to the bits. The constructor
 * picks the passes once, by the levels and the processor; a detection then checks sizes, fetches
 * decision buffers and runs both stages. Pairs and quads do the same for frames of one length, and
 * split into smaller groups where there is no vector pass for them. The decision buffers belong to
 * the detector, so calls on one object must not overlap.
 */
#include <algorithm>
#include <stdexcept>
#include <string>

#include "channel/detectors/Detection.h"
#include "channel/kernels/Kernels.h"

namespace {

// Hands its argument back so that the check can sit in the constructor's initialiser list, ahead
// of every use of the levels.
const trellis::TTargetLevels& CheckedLevels(const trellis::TTargetLevels& levels) {
  if (levels.memory < 1 || levels.memory > kTargetMemory)
    throw std::invalid_argument("a target's memory lies in 1 ... " + std::to_string(kTargetMemory));
  return levels;
}

// The comparison is exact: a level off by one rounding selects the general target passes. The
// memory is compared first, since a smaller trellis does not fill all kTrellisStates entries.
bool AreE2pr4Levels(const trellis::TTargetLevels& levels) {
  if (levels.memory != kTargetMemory) return false;
  for (int x = 0; x < 2; ++x)
    for (int n = 0; n < kTrellisStates; ++n)
      if (levels.level[x][n] != trellis::BranchLevel(n, x)) return false;
  return true;
}

// The function of the table's fastest row, or null where this processor runs none.
template <typename TFunction, std::size_t kRows>
TFunction* FastestVector(const kernels::TKernel<TFunction> (&table)[kRows]) {
  const kernels::TKernel<TFunction>* row = kernels::FastestRow(table);
  return row ? row->function : nullptr;
}

}  // namespace

// Returns -1 for a terminated frame shorter than its tail, so callers have to test the sign before
// using the result as a size.
long long DataSampleCount(std::size_t sampleCount, TTermination termination) {
  const long long count = static_cast<long long>(sampleCount);
  if (termination == TTermination::Unterminated) return count;
  return count >= kTailSamples ? count - kTailSamples : -1;
}

std::vector<std::uint8_t> DetectViterbi(std::span<const double> samples, TTermination termination) {
  TViterbi detector;
  // A count of -1 would turn into a huge vector size, so it becomes 0 here and the size check in
  // Detect rejects the frame.
  std::vector<std::uint8_t> precoded(std::max(DataSampleCount(samples.size(), termination), 0ll));
  detector.Detect(samples, termination, precoded);
  return precoded;
}

std::vector<std::uint8_t> DetectViterbiReference(std::span<const double> samples, TTermination termination) {
  TViterbi detector;
  std::vector<std::uint8_t> precoded(std::max(DataSampleCount(samples.size(), termination), 0ll));
  detector.DetectReference(samples, termination, precoded);
  return precoded;
}

TViterbi::TViterbi() : TViterbi(trellis::E2pr4Levels()) {}

// e2pr4_ is computed from levels_, so levels_ has to stay declared before it in the class.
TViterbi::TViterbi(const trellis::TTargetLevels& levels)
    : levels_(CheckedLevels(levels)), e2pr4_(AreE2pr4Levels(levels_)) {
  using namespace kernels;
  // The single-frame pass is called without a null test, while the pair and quad pointers may be
  // null, which DetectPair and DetectQuad take as the sign to split the work.
  forward_ = e2pr4_ ? Fastest(kE2pr4Forward) : Fastest(kTargetForward);
  forwardPair_ = e2pr4_ ? FastestVector(kE2pr4ForwardPair) : FastestVector(kTargetForwardPair);
  forwardQuad_ = e2pr4_ ? FastestVector(kE2pr4ForwardQuad) : FastestVector(kTargetForwardQuad);
}

// DataSampleCount for this detector's own memory: with memory 2, 100 terminated samples carry 98
// bits, 2 carry none and 1 gives -1.
long long TViterbi::DataCount(std::size_t sampleCount, TTermination termination) const {
  const long long count = static_cast<long long>(sampleCount);
  if (termination == TTermination::Unterminated) return count;
  return count >= Memory() ? count - Memory() : -1;
}

void TViterbi::CheckSizes(std::span<const double> samples, TTermination termination,
                          std::span<std::uint8_t> bits) const {
  const long long count = DataCount(samples.size(), termination);
  // The sign is tested before the cast below, which would make -1 a huge unsigned count.
  if (count < 0)
    throw std::invalid_argument("a terminated frame needs its " + std::to_string(Memory()) + " tail samples");
  if (bits.size() != static_cast<std::size_t>(count))
    throw std::invalid_argument("the detected bits do not match the samples");
}

// Buffers grow but do not shrink, so repeated frames of one length allocate once. Old words are
// not cleared: the forward pass must write all steps before the trace back reads them. The pointer
// holds until a longer request for the same frame index.
std::uint16_t* TViterbi::Decisions(int frame, std::size_t steps) {
  if (decisions_[frame].size() < steps) decisions_[frame].resize(steps);
  return decisions_[frame].data();
}

// Takes at most four frames, the size of endStates, all of the same number of steps.
void TViterbi::TraceBack(int frames, std::uint16_t* const* decisions, std::size_t steps, double* const* metrics,
                         TTermination termination, const std::span<std::uint8_t>* bits) const {
  int endStates[4];
  for (int f = 0; f < frames; ++f) endStates[f] = trellis::EndState(metrics[f], termination);
  int f = 0;
  if (e2pr4_) {
    // Two frames at a time through the E2PR4 trace back of a pair.
    static trellis::TTraceBackPair* const traceBackPair = kernels::Fastest(kernels::kTraceBackPair);
    for (; f + 1 < frames; f += 2) traceBackPair(decisions + f, steps, endStates + f, bits[f], bits[f + 1]);
  }
  // Takes what the pairs left: one frame of an odd count, or all frames when the levels are not
  // E2PR4's.
  for (; f < frames; ++f) trellis::TraceBack(Memory(), decisions[f], steps, endStates[f], bits[f]);
}

void TViterbi::Detect(std::span<const double> samples, TTermination termination, std::span<std::uint8_t> bits) {
  CheckSizes(samples, termination, bits);
  std::uint16_t* const decisions[1] = {Decisions(0, samples.size())};
  double metrics[kTrellisStates];
  double* const frameMetrics[1] = {metrics};
  // The forward pass must come first, as it fills both the decisions and the metrics from which
  // the trace back starts.
  forward_(levels_, samples, decisions[0], metrics);
  TraceBack(1, decisions, samples.size(), frameMetrics, termination, &bits);
}

void TViterbi::DetectReference(std::span<const double> samples, TTermination termination,
                               std::span<std::uint8_t> bits) {
  CheckSizes(samples, termination, bits);
  std::uint16_t* const decisions = Decisions(0, samples.size());
  double metrics[kTrellisStates];
  // The scalar twin is taken from the table's first row whatever the processor, and the trace back
  // below is the plain one, so the result can be held against Detect's.
  trellis::TForward* const reference =
      e2pr4_ ? kernels::kE2pr4Forward[0].scalarTwin : kernels::kTargetForward[0].scalarTwin;
  reference(levels_, samples, decisions, metrics);
  trellis::TraceBack(Memory(), decisions, samples.size(), trellis::EndState(metrics, termination), bits);
}

void TViterbi::DetectPair(std::span<const double> firstSamples, std::span<const double> secondSamples,
                          TTermination termination, std::span<std::uint8_t> firstBits,
                          std::span<std::uint8_t> secondBits) {
  const std::size_t steps = firstSamples.size();
  if (secondSamples.size() != steps) throw std::invalid_argument("a pair of frames needs one length");
  // Both frames are checked before either is detected, so a throw leaves both outputs unwritten.
  CheckSizes(firstSamples, termination, firstBits);
  CheckSizes(secondSamples, termination, secondBits);
  if (!forwardPair_) {
    Detect(firstSamples, termination, firstBits);
    Detect(secondSamples, termination, secondBits);
    return;
  }
  const std::span<const double> samples[2] = {firstSamples, secondSamples};
  const std::span<std::uint8_t> bits[2] = {firstBits, secondBits};
  // Each frame has its own buffer, so growing the second does not move the first.
  std::uint16_t* const decisions[2] = {Decisions(0, steps), Decisions(1, steps)};
  double metrics[2][kTrellisStates];
  double* const frameMetrics[2] = {metrics[0], metrics[1]};
  forwardPair_(levels_, samples, decisions, frameMetrics);
  TraceBack(2, decisions, steps, frameMetrics, termination, bits);
}

void TViterbi::DetectQuad(const std::span<const double> samples[4], TTermination termination,
                          const std::span<std::uint8_t> bits[4]) {
  const std::size_t steps = samples[0].size();
  for (int f = 0; f < 4; ++f) {
    if (samples[f].size() != steps) throw std::invalid_argument("four frames need one length");
    CheckSizes(samples[f], termination, bits[f]);
  }
  // Without a quad pass the frames go as two pairs, and each pair goes as two single frames if
  // there is no pair pass either.
  if (!forwardQuad_) {
    DetectPair(samples[0], samples[1], termination, bits[0], bits[1]);
    DetectPair(samples[2], samples[3], termination, bits[2], bits[3]);
    return;
  }
  std::uint16_t* const decisions[4] = {Decisions(0, steps), Decisions(1, steps), Decisions(2, steps),
                                       Decisions(3, steps)};
  double metrics[4][kTrellisStates];
  double* const frameMetrics[4] = {metrics[0], metrics[1], metrics[2], metrics[3]};
  forwardQuad_(levels_, samples, decisions, frameMetrics);
  TraceBack(4, decisions, steps, frameMetrics, termination, bits);
}
