/*
 * Detects bits by Viterbi with noise prediction, in a full form that whitens the samples first and
 * searches the combined target's trellis, or in a survivor form that gives the raw samples and the
 * predictor to its kernel. Each call checks sizes, gathers the frame with its neighbouring samples
 * into one buffer, runs a forward kernel that fills decisions and end metrics, then traces back
 * into the caller's bits. The buffers are members reused between calls, so one object must not
 * detect on two threads at once.
 */
#include "channel/detectors/NoisePredictiveDetector.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "channel/detectors/TargetViterbi.h"
#include "channel/kernels/Kernels.h"

// The state count doubles with each unit of memory or order. At a limit of 6, memory 4 with order
// 2 still runs full, while order 3 makes 7 and takes the survivor form.
TNpmlForm DefaultNpmlForm(int memory, int order) {
  return memory + order <= npml::kMaxFullMemory ? TNpmlForm::Full : TNpmlForm::Survivor;
}

namespace {

npml::TSurvivorTrellis SurvivorTrellis(const TPartialResponseTarget& target, const TNoisePredictor& predictor) {
  npml::TSurvivorTrellis trellis;
  trellis.levels = TrellisLevels(target);  // checks the target's memory
  trellis.order = predictor.Order();
  // The copy below takes its length from the predictor alone, so the order has to be bounded
  // before it.
  if (trellis.order > kMaxPredictorOrder)
    throw std::invalid_argument("the predictor order must be 0 ... " + std::to_string(kMaxPredictorOrder));
  std::copy(predictor.coefficients.begin(), predictor.coefficients.end(), trellis.coefficients);
  return trellis;
}

npml::TFullLevels CheckedFullLevels(const TPartialResponseTarget& target, const TNoisePredictor& predictor) {
  // The combined target remembers the target's own bits plus one more per predictor coefficient:
  // memory 4 with order 3 needs 1 << 7 = 128 states.
  const int memory = target.Memory() + predictor.Order();
  if (memory > npml::kMaxFullMemory)
    throw std::invalid_argument("the full npml detector has at most " + std::to_string(npml::kMaxFullStates) +
                                " states, and " + target.name + " with order " + std::to_string(predictor.Order()) +
                                " needs " + std::to_string(1 << memory) + ": take the survivor form or a lower order");
  return npml::FullLevels(CombinedTarget(target, predictor.coefficients));
}

}  // namespace

// The survivor trellis is built for both forms, so its checks of the target's memory and the
// predictor order also apply to a full detector.
TNoisePredictiveDetector::TNoisePredictiveDetector(const TPartialResponseTarget& target,
                                                   const TNoisePredictor& predictor, TNpmlForm form)
    : form_(form), coefficients_(predictor.coefficients), survivor_(SurvivorTrellis(target, predictor)) {
  if (form_ == TNpmlForm::Full) {
    fullLevels_ = CheckedFullLevels(target, predictor);
    fullForward_ = kernels::Fastest(kernels::kNpmlFullForward);
  } else {
    survivorForward_ = kernels::Fastest(kernels::kNpmlSurvivorForward);
    // There may be no pair kernel to run here; the pointer is then null and DetectPair takes the
    // frames one by one.
    const auto* pair = kernels::FastestRow(kernels::kNpmlSurvivorForwardPair);
    survivorPair_ = pair ? pair->function : nullptr;
  }
}

// A terminated frame spends its last Memory() samples on the tail: with memory 4, 100 samples
// carry 96 bits and 4 carry none. With 3 the result is -1, which CheckSizes refuses.
long long TNoisePredictiveDetector::DataCount(std::size_t sampleCount, TTermination termination) const {
  const long long count = static_cast<long long>(sampleCount);
  if (termination == TTermination::Unterminated) return count;
  return count >= Memory() ? count - Memory() : -1;
}

void TNoisePredictiveDetector::Detect(std::span<const double> input, std::span<const double> before,
                                      std::span<const double> after, TTermination termination,
                                      std::span<std::uint8_t> bits) {
  Run(false, input, before, after, termination, bits);
}

// Takes the same path as Detect, but with the scalar twin from the kernel table's first row in
// place of the fastest kernel.
void TNoisePredictiveDetector::DetectReference(std::span<const double> input, std::span<const double> before,
                                               std::span<const double> after, TTermination termination,
                                               std::span<std::uint8_t> bits) {
  Run(true, input, before, after, termination, bits);
}

void TNoisePredictiveDetector::CheckSizes(std::span<const double> input, std::span<const double> before,
                                          std::span<const double> after, TTermination termination,
                                          std::span<std::uint8_t> bits) const {
  const long long count = DataCount(input.size(), termination);
  // Must precede the size comparison, where a count of -1 would turn into a huge unsigned number.
  if (count < 0)
    throw std::invalid_argument("a terminated frame needs its " + std::to_string(Memory()) + " tail samples");
  if (bits.size() != static_cast<std::size_t>(count))
    throw std::invalid_argument("the detected bits do not match the samples");
  const std::size_t order = static_cast<std::size_t>(Order());
  // GatherSamples steps back from the end of before and forward into after by the order without
  // checks of its own, so both lengths are settled here. An unterminated frame never reads after.
  if (before.size() < order || (termination == TTermination::Terminated && after.size() < order))
    throw std::invalid_argument("the order-" + std::to_string(order) +
                                " noise predictor needs that many samples on either side of the frame");
}

void TNoisePredictiveDetector::Run(bool reference, std::span<const double> input, std::span<const double> before,
                                   std::span<const double> after, TTermination termination,
                                   std::span<std::uint8_t> bits) {
  CheckSizes(input, before, after, termination, bits);
  GatherSamples(0, input, before, after, termination);
  if (form_ == TNpmlForm::Full) RunFull(reference, termination, bits);
  else RunSurvivor(reference, termination, bits);
}

void TNoisePredictiveDetector::DetectPair(const std::span<const double> input[2],
                                          const std::span<const double> before[2],
                                          const std::span<const double> after[2], TTermination termination,
                                          const std::span<std::uint8_t> bits[2]) {
  if (input[1].size() != input[0].size()) throw std::invalid_argument("a pair of frames needs one length");
  // Both frames are checked before either is detected, so a bad second frame leaves the first
  // one's bits untouched. Equal inputs and this check also make the two bit counts equal, which
  // lets bits[0] stand for both below.
  for (int f = 0; f < 2; ++f) CheckSizes(input[f], before[f], after[f], termination, bits[f]);
  if (!survivorPair_) {
    for (int f = 0; f < 2; ++f) Detect(input[f], before[f], after[f], termination, bits[f]);
    return;
  }
  std::span<const double> z[2];
  std::uint16_t* decisions[2];
  double metrics[2][kTrellisStates];
  double* const frameMetrics[2] = {metrics[0], metrics[1]};
  // From this step on the data bits are known to be zero. With 100 samples, memory 4 and order 2,
  // a terminated frame has 102 steps and zeros from step 96; the largest size_t means there are no
  // known zeros.
  const std::size_t knownZerosFrom =
      termination == TTermination::Terminated ? bits[0].size() : std::numeric_limits<std::size_t>::max();
  const std::size_t zerosFrom[2] = {knownZerosFrom, knownZerosFrom};
  for (int f = 0; f < 2; ++f) {
    GatherSamples(f, input[f], before[f], after[f], termination);
    z[f] = samples_[f];
  }
  // The first Order() samples are only history for the predictor and make no trellis step.
  const std::size_t steps = samples_[0].size() - static_cast<std::size_t>(Order());
  for (int f = 0; f < 2; ++f) decisions[f] = Decisions(f, steps);
  survivorPair_(survivor_, z, zerosFrom, decisions, frameMetrics);
  for (int f = 0; f < 2; ++f)
    trellis::TraceBack(Memory(), decisions[f], steps, trellis::EndState(metrics[f], termination), bits[f]);
}

// Lays out the last order samples of before, the frame, then, if terminated, the first order
// samples of after. For 100 samples and order 2 that is 104 values, or 102 without a termination.
void TNoisePredictiveDetector::GatherSamples(int frame, std::span<const double> input, std::span<const double> before,
                                             std::span<const double> after, TTermination termination) {
  const std::size_t order = static_cast<std::size_t>(Order());
  std::vector<double>& samples = samples_[frame];
  samples.clear();
  samples.insert(samples.end(), before.end() - static_cast<std::ptrdiff_t>(order), before.end());
  samples.insert(samples.end(), input.begin(), input.end());
  if (termination == TTermination::Terminated)
    samples.insert(samples.end(), after.begin(), after.begin() + static_cast<std::ptrdiff_t>(order));
}

// The buffer only grows and keeps old contents, so the forward pass must write each step that the
// trace back reads. The pointer holds until a later call enlarges the same frame's buffer.
std::uint16_t* TNoisePredictiveDetector::Decisions(int frame, std::size_t steps) {
  if (decisions_[frame].size() < steps) decisions_[frame].resize(steps);
  return decisions_[frame].data();
}

void TNoisePredictiveDetector::RunFull(bool reference, TTermination termination, std::span<std::uint8_t> bits) {
  const std::size_t steps = samples_[0].size() - static_cast<std::size_t>(Order());
  // Sized exactly, because the kernel is given no step count and has only this span's length; the
  // decisions go as a bare pointer with the count passed to the trace back, so that buffer may
  // stay larger.
  whitened_.resize(steps);
  WhitenInput(coefficients_, samples_[0], whitened_);
  if (fullDecisions_.size() < steps) fullDecisions_.resize(steps);
  double metrics[npml::kMaxFullStates];
  npml::TFullForward* const forward = reference ? kernels::kNpmlFullForward[0].scalarTwin : fullForward_;
  forward(fullLevels_, whitened_, fullDecisions_.data(), metrics);
  // The trace back uses the combined memory held in fullLevels_, not the target's own as in the
  // survivor form.
  npml::FullTraceBack(fullLevels_.memory, fullDecisions_.data(), steps, npml::FullEndState(metrics, termination), bits);
}

void TNoisePredictiveDetector::RunSurvivor(bool reference, TTermination termination, std::span<std::uint8_t> bits) {
  const std::size_t steps = samples_[0].size() - static_cast<std::size_t>(Order());
  std::uint16_t* const decisions = Decisions(0, steps);
  // Terminated frames have more steps than bits; the steps past the last bit carry the known
  // zeros.
  const std::size_t knownZerosFrom =
      termination == TTermination::Terminated ? bits.size() : std::numeric_limits<std::size_t>::max();
  double metrics[kTrellisStates];
  npml::TSurvivorForward* const forward = reference ? kernels::kNpmlSurvivorForward[0].scalarTwin : survivorForward_;
  // The samples go in unwhitened with their leading history, since the prediction here depends on
  // each survivor's own path.
  forward(survivor_, samples_[0], knownZerosFrom, decisions, metrics);
  trellis::TraceBack(Memory(), decisions, steps, trellis::EndState(metrics, termination), bits);
}
