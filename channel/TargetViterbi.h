#pragma once
// Maximum-likelihood detection on any partial-response target of memory
// m <= 4 (2, 4, 8 or 16 states) with real branch levels from the target:
// state s = c_{k-1} + 2 c_{k-2} + ... before sample k, metric (z_k - level)^2,
// start in state 0, Nf + m steps, end in state 0, ties to the predecessor
// whose oldest bit is 0. The E2PR4 detector of Detection.h is its instance
// with the 0/1 levels: for a target with exactly those levels it runs that
// detector's passes. The trellis is stated in ViterbiTrellis.h.

#include <cstdint>
#include <span>
#include <vector>

#include "channel/Detection.h"
#include "channel/PartialResponseTarget.h"
#include "channel/ViterbiTrellis.h"

class TTargetViterbi {
 public:
  // Throws std::invalid_argument for a target of memory outside 1 ... 4.
  explicit TTargetViterbi(const TPartialResponseTarget& target);

  int Memory() const { return levels_.memory; }
  // True when the target's levels are the E2PR4 0/1 levels of Detection.h.
  bool IsE2pr4Instance() const { return e2pr4Instance_; }
  const trellis::TTargetLevels& Levels() const { return levels_; }

  // samples: the Nf data samples, then the m tail samples; written receives Nf bits c.
  // Throws std::invalid_argument when the sizes do not match.
  void Detect(std::span<const double> samples, std::span<std::uint8_t> written);
  // Two frames of one length side by side (faster than one after the other), with the same bits.
  void DetectPair(std::span<const double> firstSamples, std::span<const double> secondSamples,
                  std::span<std::uint8_t> firstWritten, std::span<std::uint8_t> secondWritten);
  // The plain scalar twin, the reference the fast path is compared with bit for bit.
  void DetectReference(std::span<const double> samples, std::span<std::uint8_t> written);

 private:
  void CheckSizes(std::span<const double> samples, std::span<std::uint8_t> written) const;

  trellis::TTargetLevels levels_;
  bool e2pr4Instance_ = false;
  TViterbiDetector e2pr4_;
  std::vector<std::uint16_t> decisions_, secondDecisions_;
};
