/*
 * Runs Viterbi detection in three steps: a forward pass stores one decision word per sample and
 * the final state metrics, EndState picks the state to start from, and a trace back turns the
 * decisions into precoded bits. The forward pass is chosen once per process for the processor at
 * hand, except in the reference function, which stays scalar. The free functions allocate their
 * buffers on each call, while TViterbiDetector keeps its decision words between calls, so one
 * detector object must not serve two threads at once.
 */
#include <stdexcept>

#include "channel/Detection.h"
#include "channel/ViterbiTrellis.h"

namespace {

using TForward = void (*)(std::span<const double>, std::uint16_t*, double*);

// The widest forward pass this processor runs.
TForward FastestForward() {
  // Tested widest first, because a processor with AVX-512 also reports AVX2. The static is set
  // once, thread-safely, so the pair and quad paths can compare the returned pointer with
  // ForwardAvx512 to see which pass is in use.
  static const TForward forward = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return &trellis::ForwardAvx512;
    if (__builtin_cpu_supports("avx2")) return &trellis::ForwardAvx2;
    return &trellis::ForwardScalar;
  }();
  return forward;
}

// The widest trace back of a pair this processor runs.
void TraceBackPair(const std::uint16_t* const decisions[2], std::size_t steps, const int endStates[2],
                   std::span<std::uint8_t> firstPrecoded, std::span<std::uint8_t> secondPrecoded) {
  // Asked separately from the forward pass: this trace back needs AVX-512 BW and VL, which avx512f
  // alone does not promise.
  static const bool vector = trellis::RunsTraceBackPairAvx512();
  (vector ? &trellis::TraceBackPairAvx512 : &trellis::TraceBackPair)(decisions, steps, endStates, firstPrecoded,
                                                                     secondPrecoded);
}

// Catches the -1 of DataSampleCount before the cast to size_t would turn it into a huge length. A
// terminated input of 100 samples gives 96 bits; one of 3 samples throws.
std::size_t CheckedDataCount(std::span<const double> samples, TTermination termination) {
  const long long count = DataSampleCount(samples.size(), termination);
  if (count < 0) throw std::invalid_argument("a terminated frame needs its 4 tail samples");
  return static_cast<std::size_t>(count);
}

// The trace back walks all samples.size() steps, tail included, but writes just precoded.size()
// bits, so the tail steers the path without appearing in the result.
std::vector<std::uint8_t> Detect(TForward forward, std::span<const double> samples, TTermination termination) {
  std::vector<std::uint8_t> precoded(CheckedDataCount(samples, termination));
  std::vector<std::uint16_t> decisions(samples.size());
  double metrics[kTrellisStates];
  forward(samples, decisions.data(), metrics);
  trellis::TraceBack(decisions.data(), samples.size(), trellis::EndState(metrics, termination), precoded);
  return precoded;
}

}  // namespace

// The result is signed so that -1 can mark a terminated input shorter than its tail. Exactly 4
// samples are a valid frame with 0 data bits.
long long DataSampleCount(std::size_t sampleCount, TTermination termination) {
  const long long count = static_cast<long long>(sampleCount);
  if (termination == TTermination::Unterminated) return count;
  return count >= kTailSamples ? count - kTailSamples : -1;
}

std::vector<std::uint8_t> DetectViterbi(std::span<const double> samples, TTermination termination) {
  return Detect(FastestForward(), samples, termination);
}

std::vector<std::uint8_t> DetectViterbiReference(std::span<const double> samples, TTermination termination) {
  return Detect(&trellis::ForwardScalar, samples, termination);
}

void TViterbiDetector::DetectPair(std::span<const double> firstSamples, std::span<const double> secondSamples,
                                  TTermination termination, std::span<std::uint8_t> firstPrecoded,
                                  std::span<std::uint8_t> secondPrecoded) {
  const std::size_t steps = firstSamples.size();
  // Equal lengths are settled first, so the data count checked for the first frame holds for the
  // second too.
  if (secondSamples.size() != steps) throw std::invalid_argument("a pair of frames needs one length");
  if (firstPrecoded.size() != CheckedDataCount(firstSamples, termination) ||
      secondPrecoded.size() != firstPrecoded.size())
    throw std::invalid_argument("the precoded bits do not match the samples");
  // One after the other, both frames use decision buffer 0. That works because the first trace
  // back has finished before the second forward pass overwrites the words.
  if (FastestForward() != &trellis::ForwardAvx512) {
    Detect(firstSamples, termination, firstPrecoded);
    Detect(secondSamples, termination, secondPrecoded);
    return;
  }
  // Each frame has its own buffer, so growing the second leaves the first pointer valid.
  std::uint16_t* const decisions[2] = {Decisions(0, steps), Decisions(1, steps)};
  double firstMetrics[kTrellisStates], secondMetrics[kTrellisStates];
  double* const metrics[2] = {firstMetrics, secondMetrics};
  trellis::ForwardAvx512Pair({firstSamples, secondSamples}, decisions, metrics);
  const int endStates[2] = {trellis::EndState(firstMetrics, termination),
                            trellis::EndState(secondMetrics, termination)};
  TraceBackPair(decisions, steps, endStates, firstPrecoded, secondPrecoded);
}

void TViterbiDetector::DetectQuad(const std::span<const double> samples[4], TTermination termination,
                                  const std::span<std::uint8_t> precoded[4]) {
  const std::size_t steps = samples[0].size();
  // All four frames are checked before any is detected, so a wrong size throws with no bits
  // written.
  for (int f = 0; f < 4; ++f) {
    if (samples[f].size() != steps) throw std::invalid_argument("four frames need one length");
    if (precoded[f].size() != CheckedDataCount(samples[f], termination))
      throw std::invalid_argument("the precoded bits do not match the samples");
  }
  // DetectPair makes the same test and goes on to single frames, so this path runs four separate
  // detections.
  if (FastestForward() != &trellis::ForwardAvx512) {
    DetectPair(samples[0], samples[1], termination, precoded[0], precoded[1]);
    DetectPair(samples[2], samples[3], termination, precoded[2], precoded[3]);
    return;
  }
  std::uint16_t* const decisions[4] = {Decisions(0, steps), Decisions(1, steps), Decisions(2, steps),
                                       Decisions(3, steps)};
  double metrics[4][kTrellisStates];
  double* const frameMetrics[4] = {metrics[0], metrics[1], metrics[2], metrics[3]};
  trellis::ForwardAvx512Quad(samples, decisions, frameMetrics);
  // Trace back goes by pairs: at f = 2, decisions + f points at the buffers of frames 2 and 3.
  for (int f = 0; f < 4; f += 2) {
    const int endStates[2] = {trellis::EndState(metrics[f], termination),
                              trellis::EndState(metrics[f + 1], termination)};
    TraceBackPair(decisions + f, steps, endStates, precoded[f], precoded[f + 1]);
  }
}

// Buffers grow and are not shrunk, so repeated frames of one length allocate once. Words past
// `steps` may be left from a longer frame, and the pointer holds until a longer request for the
// same frame index.
std::uint16_t* TViterbiDetector::Decisions(int frame, std::size_t steps) {
  if (decisions_[frame].size() < steps) decisions_[frame].resize(steps);
  return decisions_[frame].data();
}

void TViterbiDetector::Detect(std::span<const double> samples, TTermination termination,
                              std::span<std::uint8_t> precoded) {
  if (precoded.size() != CheckedDataCount(samples, termination))
    throw std::invalid_argument("the precoded bits do not match the samples");
  std::uint16_t* const decisions = Decisions(0, samples.size());
  double metrics[kTrellisStates];
  FastestForward()(samples, decisions, metrics);
  trellis::TraceBack(decisions, samples.size(), trellis::EndState(metrics, termination), precoded);
}
