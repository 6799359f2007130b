#pragma once
// Maximum-likelihood detection on any partial-response target of memory
// m <= 4 (2, 4, 8 or 16 states) with real branch levels from the target:
// state s = c_{k-1} + 2 c_{k-2} + ... before sample k, metric (z_k - level)^2,
// start in state 0, Nf + m steps, end in state 0, ties to the predecessor
// whose oldest bit is 0. The E2PR4 detector of Detection.h is its instance
// with the 0/1 levels.

#include <cstdint>
#include <span>
#include <vector>

#include "channel/PartialResponseTarget.h"

class TTargetViterbi {
 public:
  explicit TTargetViterbi(const TPartialResponseTarget& target);
  // samples: the Nf data samples, then the m tail samples; written receives Nf bits c.
  void Detect(std::span<const double> samples, std::span<std::uint8_t> written);
  // The plain scalar twin, the reference the fast path is compared with bit for bit.
  void DetectReference(std::span<const double> samples, std::span<std::uint8_t> written);
};
