/*
 * Turns a frame of samples into LLRs and hard decisions. Construction fixes the combined target,
 * its trellis levels and two passes for the chosen sum; Detect and DetectReference differ only in
 * which one they hand to Run. Run checks the sizes, gets the trellis input, calls the pass and
 * takes the decisions from its LLRs. The work vectors are members reused between frames, so one
 * object cannot run two frames at once.
 */
#include "channel/detectors/BcjrDetector.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "channel/detectors/SoftOutput.h"
#include "channel/kernels/Kernels.h"

bcjr::TTrellis BcjrTrellisOf(const TPartialResponseTarget& target) {
  const int memory = target.Memory();
  if (memory < 1 || memory > bcjr::kMaxMemory)
    throw std::invalid_argument("the soft-output detector's trellis has 2 ... " + std::to_string(bcjr::kMaxStates) +
                                " states: target memory plus predictor order 1 ... " +
                                std::to_string(bcjr::kMaxMemory));
  bcjr::TTrellis trellis;
  trellis.memory = memory;
  const int states = 1 << memory, half = states / 2;
  for (int x = 0; x < 2; ++x)
    for (int s = 0; s < states; ++s) {
      // Here x is the bit that drops out of the old state: with memory 2, s = 1 and x = 1 give
      // BranchLevel(2, 1), the branch also stored as outOf[1][2].
      trellis.into[x][s] = target.BranchLevel((s >> 1) + half * x, s & 1);
      trellis.outOf[x][s] = target.BranchLevel(s, x);
    }
  return trellis;
}

// combined_ is declared before predictor_, so it reads the coefficients before they are moved
// away; trellis_ comes after both because it needs combined_.
TBcjrDetector::TBcjrDetector(const TPartialResponseTarget& target, TNoisePredictor predictor, TSoftCombine combine)
    : target_(target),
      combined_(CombinedTarget(target, predictor.coefficients)),
      predictor_(std::move(predictor)),
      trellis_(BcjrTrellisOf(combined_)) {
  // Negated so that NaN is refused too; Run divides by this variance.
  if (!(predictor_.errorVariance > 0))
    throw std::invalid_argument("the soft-output detector needs noise of positive variance at its input");
  const auto& table = combine == TSoftCombine::MaxLog ? kernels::kBcjrMaxLog : kernels::kBcjrLogMap;
  fastest_ = kernels::Fastest(table);
  scalarTwin_ = table[0].scalarTwin;
}

void TBcjrDetector::Detect(const TDetectorFrame& frame, TTermination termination) { Run(frame, termination, fastest_); }

void TBcjrDetector::DetectReference(const TDetectorFrame& frame, TTermination termination) {
  Run(frame, termination, scalarTwin_);
}

std::span<const double> TBcjrDetector::TrellisInput(const TDetectorFrame& frame, TTermination termination) {
  const std::size_t order = predictor_.coefficients.size();
  if (order == 0) return frame.input;
  if (termination != TTermination::Terminated)
    throw std::invalid_argument("an unterminated frame runs the soft-output detector at predictor order 0 only");
  if (frame.before.size() < order || frame.after.size() < order)
    throw std::invalid_argument("an order-" + std::to_string(order) +
                                " predictor reads that many samples on either side of the frame");
  // z_{-L} ... z_{K'-1}: the L samples before, the input, the first L after.
  padded_.assign(frame.before.end() - static_cast<std::ptrdiff_t>(order), frame.before.end());
  padded_.insert(padded_.end(), frame.input.begin(), frame.input.end());
  padded_.insert(padded_.end(), frame.after.begin(), frame.after.begin() + static_cast<std::ptrdiff_t>(order));
  // L more steps than the input: 104 samples at order 2 are padded to 108 and whitened to 106.
  whitened_.resize(frame.input.size() + order);
  WhitenInput(predictor_.coefficients, padded_, whitened_);
  return whitened_;
}

void TBcjrDetector::Run(const TDetectorFrame& frame, TTermination termination, bcjr::TSoftPass* pass) {
  // The tail counts the plain target's memory only; the predictor's L extra steps come from
  // frame.after.
  const std::size_t tail = termination == TTermination::Terminated ? static_cast<std::size_t>(target_.Memory()) : 0;
  // The first test leaves at least one data bit and keeps the unsigned subtraction from wrapping.
  if (frame.input.size() <= tail || frame.decisions.size() != frame.input.size() - tail)
    throw std::invalid_argument("a frame's detector input is its bits and the target's tail");
  const std::size_t dataBits = frame.decisions.size();
  if ((!frame.soft.empty() && frame.soft.size() != dataBits) ||
      (!frame.apriori.empty() && frame.apriori.size() != dataBits))
    throw std::invalid_argument("a frame's soft and a-priori values are one a data bit");
  const std::span<const double> input = TrellisInput(frame, termination);
  alpha_.resize((input.size() + 1) * static_cast<std::size_t>(trellis_.States()));
  std::span<double> llr = frame.soft;
  // The decisions are cut from the LLRs, so these need room even when the caller wants none.
  if (llr.empty()) {
    llr_.resize(dataBits);
    llr = llr_;
  }
  const bcjr::TFrame trellisFrame{input, frame.apriori, dataBits, termination == TTermination::Terminated,
                                  -0.5 / predictor_.errorVariance};
  pass(trellis_, trellisFrame, alpha_.data(), llr);
  HardDecisions(llr, frame.decisions);
}
