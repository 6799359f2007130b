#pragma once
// The noise-predictive detector: a noise predictor P of order L (NoisePredictor.h)
// on a target g of memory m, in one of two forms (the trellises of NpmlTrellis.h).
//
//   full      Viterbi on the combined target G = g (1 - P), 2^(m+L) states (at
//             most 64), reading the whitened input z'_k = z_k - sum_i p_i z_{k-i}:
//             maximum likelihood when the prediction error is white.
//   survivor  Viterbi on g, 2^m states, each survivor predicting the disturbance
//             from its own last L estimates e^ = z - level: fewer states, a
//             little worse.
//
// A terminated frame has Nf data bits, then the m tail bits and L more bits of
// the quiet medium, all 0: K' = Nf + m + L steps, every c_k = 0 for k >= Nf, and
// the trace back starts in state 0. The detector reads the L samples before the
// frame's input (z_{-L} ... z_{-1}) and, terminated, the L after it. An
// unterminated frame is read as it is, ending in its best state. Order 0 is the
// plain Viterbi detector on g, bit for bit.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "channel/detectors/NpmlTrellis.h"
#include "channel/prediction/NoisePredictor.h"
#include "channel/targets/PartialResponseTarget.h"

enum class TNpmlForm { Full, Survivor };

// The form a detector of target memory m and order L takes unless told: full while m + L <= 6.
TNpmlForm DefaultNpmlForm(int memory, int order);

class TNoisePredictiveDetector {
 public:
  // Throws std::invalid_argument for a target of memory outside 1 ... 4, and in
  // one line for the full form of more than 64 states.
  TNoisePredictiveDetector(const TPartialResponseTarget& target, const TNoisePredictor& predictor, TNpmlForm form);

  TNpmlForm Form() const { return form_; }
  int Order() const { return survivor_.order; }
  int Memory() const { return survivor_.levels.memory; }
  // The data bits of `sampleCount` input samples: less the m tail samples when terminated; -1 when too few.
  long long DataCount(std::size_t sampleCount, TTermination termination) const;

  // input: the frame's samples (its data, then m tail samples when terminated);
  // before: at least L samples, the last of them z_{-1}; after: terminated, at
  // least L samples, the first of them right after the input. bits receives
  // DataCount(input.size(), termination) bits. Throws std::invalid_argument
  // when the sizes do not match or the samples around the input are missing.
  void Detect(std::span<const double> input, std::span<const double> before, std::span<const double> after,
              TTermination termination, std::span<std::uint8_t> bits);
  // Two frames of one length side by side (faster than one after the other in
  // the survivor form), with the same bits. Each argument holds the two frames' parts.
  void DetectPair(const std::span<const double> input[2], const std::span<const double> before[2],
                  const std::span<const double> after[2], TTermination termination,
                  const std::span<std::uint8_t> bits[2]);
  // The same with the scalar passes: the reference the vector passes are compared with bit for bit.
  void DetectReference(std::span<const double> input, std::span<const double> before, std::span<const double> after,
                       TTermination termination, std::span<std::uint8_t> bits);

 private:
  void Run(bool reference, std::span<const double> input, std::span<const double> before, std::span<const double> after,
           TTermination termination, std::span<std::uint8_t> bits);
  void CheckSizes(std::span<const double> input, std::span<const double> before, std::span<const double> after,
                  TTermination termination, std::span<std::uint8_t> bits) const;
  // z_{-L} ... z_{K'-1} of one of the frames under way into samples_[frame].
  void GatherSamples(int frame, std::span<const double> input, std::span<const double> before,
                     std::span<const double> after, TTermination termination);
  std::uint16_t* Decisions(int frame, std::size_t steps);
  void RunFull(bool reference, TTermination termination, std::span<std::uint8_t> bits);
  void RunSurvivor(bool reference, TTermination termination, std::span<std::uint8_t> bits);

  TNpmlForm form_;
  std::vector<double> coefficients_;
  npml::TFullLevels fullLevels_;
  npml::TSurvivorTrellis survivor_;
  npml::TFullForward* fullForward_ = nullptr;
  npml::TSurvivorForward* survivorForward_ = nullptr;
  npml::TSurvivorForwardFrames* survivorPair_ = nullptr;  // null where no pass is wider than one frame
  std::vector<double> samples_[2], whitened_;
  std::vector<std::uint64_t> fullDecisions_;
  std::vector<std::uint16_t> decisions_[2];
};
