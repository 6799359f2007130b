#include <stdexcept>

#include "channel/Detection.h"
#include "channel/ViterbiTrellis.h"

namespace {

using TForward = void (*)(std::span<const double>, std::uint16_t*, double*);

// The widest forward pass this processor runs.
TForward FastestForward() {
  static const TForward forward = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return &trellis::ForwardAvx512;
    if (__builtin_cpu_supports("avx2")) return &trellis::ForwardAvx2;
    return &trellis::ForwardScalar;
  }();
  return forward;
}

std::size_t CheckedDataCount(std::span<const double> samples, TTermination termination) {
  const long long count = DataSampleCount(samples.size(), termination);
  if (count < 0) throw std::invalid_argument("a terminated frame needs its 4 tail samples");
  return static_cast<std::size_t>(count);
}

std::vector<std::uint8_t> Detect(TForward forward, std::span<const double> samples, TTermination termination) {
  std::vector<std::uint8_t> precoded(CheckedDataCount(samples, termination));
  std::vector<std::uint16_t> decisions(samples.size());
  double metrics[kTrellisStates];
  forward(samples, decisions.data(), metrics);
  trellis::TraceBack(decisions.data(), samples.size(), trellis::EndState(metrics, termination), precoded);
  return precoded;
}

}  // namespace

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
  if (secondSamples.size() != steps) throw std::invalid_argument("a pair of frames needs one length");
  if (firstPrecoded.size() != CheckedDataCount(firstSamples, termination) ||
      secondPrecoded.size() != firstPrecoded.size())
    throw std::invalid_argument("the precoded bits do not match the samples");
  if (FastestForward() != &trellis::ForwardAvx512) {
    Detect(firstSamples, termination, firstPrecoded);
    Detect(secondSamples, termination, secondPrecoded);
    return;
  }
  if (decisions_.size() < steps) decisions_.resize(steps);
  if (secondDecisions_.size() < steps) secondDecisions_.resize(steps);
  std::uint16_t* const decisions[2] = {decisions_.data(), secondDecisions_.data()};
  double firstMetrics[kTrellisStates], secondMetrics[kTrellisStates];
  double* const metrics[2] = {firstMetrics, secondMetrics};
  trellis::ForwardAvx512Pair({firstSamples, secondSamples}, decisions, metrics);
  const int endStates[2] = {trellis::EndState(firstMetrics, termination),
                            trellis::EndState(secondMetrics, termination)};
  static const bool vectorTraceBack = trellis::RunsTraceBackPairAvx512();
  (vectorTraceBack ? &trellis::TraceBackPairAvx512 : &trellis::TraceBackPair)(decisions, steps, endStates,
                                                                              firstPrecoded, secondPrecoded);
}

void TViterbiDetector::Detect(std::span<const double> samples, TTermination termination,
                              std::span<std::uint8_t> precoded) {
  if (precoded.size() != CheckedDataCount(samples, termination))
    throw std::invalid_argument("the precoded bits do not match the samples");
  if (decisions_.size() < samples.size()) decisions_.resize(samples.size());
  double metrics[kTrellisStates];
  FastestForward()(samples, decisions_.data(), metrics);
  trellis::TraceBack(decisions_.data(), samples.size(), trellis::EndState(metrics, termination), precoded);
}
