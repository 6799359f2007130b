#pragma once
// The soft-output (BCJR) detector: the a-posteriori LLR of every data bit,
//   LLR_k = log(P(c_k = 1 | z') / P(c_k = 0 | z')),
// on the full-state trellis (2^(m+L) states, at most 64) of the combined
// target G = g (1 - P(D)) of a noise predictor of order L, reading the
// whitened input z'_k = z_k - sum_i p_i z_{k-i} (order 0: g and z themselves).
// The branch log-likelihood is -(z'_k - level)^2 / (2 sigma_w^2), sigma_w^2 the
// predictor's design error variance (the MSE at order 0), plus for a data bit
// with a-priori value La_k = log(P(c_k = 1) / P(c_k = 0)) the term +La_k / 2
// on its c_k = 1 branches and -La_k / 2 on its c_k = 0 branches (no a-priori
// value: none, every bit equally likely). A terminated frame runs
// K' = Nf + m + L steps from state 0 to state 0, bits past the data known
// zeros; an unterminated one (order 0 only) ends anywhere. The hard decision
// is c_k = 1 iff LLR_k > 0. The passes and their arithmetic: BcjrTrellis.h;
// extrinsic values for an iterative decoder: SoftOutput.h.

#include <span>
#include <vector>

#include "channel/detectors/BcjrTrellis.h"
#include "channel/detectors/Detector.h"
#include "channel/prediction/NoisePredictor.h"

enum class TSoftCombine {
  MaxLog,  // a sum of likelihoods by its largest term
  LogMap   // exact: the Jacobian logarithm
};

// The trellis of a target of memory 1 ... 6. Throws std::invalid_argument for another memory.
bcjr::TTrellis BcjrTrellisOf(const TPartialResponseTarget& target);

class TBcjrDetector final : public TDetector {
 public:
  // On target g with a predictor of order L (p_1 ... p_L and sigma_w^2). Throws
  // std::invalid_argument when the trellis would pass 64 states (m + L > 6)
  // or sigma_w^2 is not positive.
  TBcjrDetector(const TPartialResponseTarget& target, TNoisePredictor predictor, TSoftCombine combine);

  // frame.input: the Nf data samples and, terminated, the m tail samples; with
  // L > 0 frame.before and frame.after hold at least L samples of the quiet
  // medium. frame.soft (if not empty) receives the Nf LLRs, frame.apriori (if
  // not empty) holds Nf a-priori values. Throws std::invalid_argument when a size does not match.
  void Detect(const TDetectorFrame& frame, TTermination termination = TTermination::Terminated) override;
  // The same with the scalar passes: the reference the vector passes give the bits of.
  void DetectReference(const TDetectorFrame& frame, TTermination termination = TTermination::Terminated);
  bool GivesSoftValues() const override { return true; }

  const TPartialResponseTarget& Combined() const { return combined_; }
  const TNoisePredictor& Predictor() const { return predictor_; }

 private:
  void Run(const TDetectorFrame& frame, TTermination termination, bcjr::TSoftPass* pass);
  // z' of a frame (the input itself at order 0).
  std::span<const double> TrellisInput(const TDetectorFrame& frame, TTermination termination);

  TPartialResponseTarget target_, combined_;
  TNoisePredictor predictor_;
  bcjr::TTrellis trellis_;
  bcjr::TSoftPass* fastest_;
  bcjr::TSoftPass* scalarTwin_;
  std::vector<double> padded_, whitened_, alpha_, llr_;
};
