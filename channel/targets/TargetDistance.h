#pragma once
// The minimum-distance error events of a partial-response target on its
// written bits: an error sequence e_k = c'_k - c_k in {-1, 0, 1}, from its
// first nonzero to its last, with no m zeros in a row inside (where the two
// paths would have merged), moves the noiseless samples by sum_i g_i e_{k-i}
// (the levels are 1/2 sum_i g_i x_{k-i} with x = 2c - 1), so its squared
// distance is the sum of their squares. Random bits allow e with probability
// 2^-w, w its nonzero count, so among the events at the least distance a
// bit error rate sees w / 1 bit errors weighted by 2^-w.
//
// The search follows every sequence up to maxLength symbols whose distance so
// far stays within the least one found; a target whose least-distance events
// go on for ever (PR4's 1, 0, 1, 0, ..., 1) is cut there.

#include <vector>

#include "channel/targets/PartialResponseTarget.h"

struct TTargetMinimumDistance {
  double distanceSquared = 0;
  double multiplicity = 0;  // sum over the least-distance events of 2^-w (both signs): events per bit position
  double bitErrors = 0;     // sum of 2^-w times w
  double BitErrorsPerEvent() const { return multiplicity > 0 ? bitErrors / multiplicity : 0; }
};

// Throws std::invalid_argument for a target of no memory or maxLength outside 1 ... 32.
TTargetMinimumDistance FindTargetMinimumDistance(const TPartialResponseTarget& target, int maxLength = 24);

// The least-distance events themselves, as the search finds them: each once,
// its first error +1 (its negation is the event of the other sign), shortest
// first, then + before 0 before - at the first place they differ.
struct TTargetLeastDistanceEvents {
  double distanceSquared = 0;
  std::vector<std::vector<int>> events;  // e_k from the first nonzero to the last
};

// Throws as FindTargetMinimumDistance does.
TTargetLeastDistanceEvents FindTargetLeastDistanceEvents(const TPartialResponseTarget& target, int maxLength = 24);
