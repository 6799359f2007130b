// The least-distance error events of a target: the known distances of PR4,
// EPR4 and E2PR4, the same answer as a plain count of every short error
// sequence, and PR4's endless family of events whose bit errors per event tend to 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "channel/targets/TargetDistance.h"

namespace {

// Every sequence of `length` symbols or fewer, e_0 nonzero, its last nonzero, no m zeros in a row.
TTargetMinimumDistance CountEverySequence(const TPartialResponseTarget& target, int length) {
  const int m = target.Memory();
  TTargetMinimumDistance best{1e300, 0, 0};
  std::vector<int> e(static_cast<std::size_t>(length));
  long combinations = 1;
  for (int i = 0; i < length; ++i) combinations *= 3;
  for (long code = 0; code < combinations; ++code) {
    long rest = code;
    int last = -1, weight = 0, run = 0;
    bool merged = false;
    for (int i = 0; i < length; ++i) {
      e[i] = static_cast<int>(rest % 3) - 1;
      rest /= 3;
      if (e[i] != 0) last = i, ++weight;
    }
    if (e[0] == 0) continue;
    for (int i = 0; i <= last; ++i) {
      run = e[i] == 0 ? run + 1 : 0;
      merged = merged || run >= m;
    }
    // Each sequence is counted once, by its code with zeros after its last nonzero.
    bool padded = true;
    for (int i = last + 1; i < length; ++i) padded = padded && e[i] == 0;
    if (merged || !padded) continue;
    double distance = 0;
    for (int k = 0; k <= last + m; ++k) {
      double sum = 0;
      for (int i = 0; i <= m; ++i)
        if (k - i >= 0 && k - i <= last) sum += target.g[i] * e[k - i];
      distance += sum * sum;
    }
    const double share = std::ldexp(1.0, -weight);
    if (distance < best.distanceSquared * (1 - 1e-9)) best = {distance, 0, 0};
    if (distance <= best.distanceSquared * (1 + 1e-9)) best.multiplicity += share, best.bitErrors += share * weight;
  }
  return best;
}

TEST(TargetDistance, KnownTargetsHaveTheirKnownLeastDistances) {
  EXPECT_DOUBLE_EQ(FindTargetMinimumDistance(NamedTarget("pr4")).distanceSquared, 2);
  EXPECT_DOUBLE_EQ(FindTargetMinimumDistance(NamedTarget("epr4")).distanceSquared, 4);
  EXPECT_DOUBLE_EQ(FindTargetMinimumDistance(NamedTarget("e2pr4")).distanceSquared, 6);
}

TEST(TargetDistance, AgreesWithAPlainCountOfEveryShortSequence) {
  for (const TPartialResponseTarget& target : {NamedTarget("pr4"), NamedTarget("epr4"), NamedTarget("e2pr4"),
                                               TPartialResponseTarget{"real", {1, 0.8, -0.3, -0.5, 0.15}}}) {
    const TTargetMinimumDistance found = FindTargetMinimumDistance(target, 8);
    const TTargetMinimumDistance counted = CountEverySequence(target, 8);
    EXPECT_NEAR(found.distanceSquared, counted.distanceSquared, 1e-12) << target.name;
    EXPECT_NEAR(found.multiplicity, counted.multiplicity, 1e-12) << target.name;
    EXPECT_NEAR(found.bitErrors, counted.bitErrors, 1e-12) << target.name;
  }
}

// PR4's events 1, 1 0 1, 1 0 1 0 1, ... of n errors all lie at distance 2:
// sum n 2^-n / sum 2^-n over n <= 12 (24 symbols), near 2.
TEST(TargetDistance, Pr4sEndlessFamilyGivesNearlyTwoBitErrorsAnEvent) {
  double shares = 0, errors = 0;
  for (int n = 1; n <= 12; ++n) shares += std::ldexp(1.0, -n), errors += n * std::ldexp(1.0, -n);
  const TTargetMinimumDistance pr4 = FindTargetMinimumDistance(NamedTarget("pr4"), 23);
  EXPECT_NEAR(pr4.BitErrorsPerEvent(), errors / shares, 1e-12);
  EXPECT_NEAR(pr4.BitErrorsPerEvent(), 2, 0.01);
}

// The events listed are the ones the sums count: each with its negation gives
// the multiplicity and the bit errors, and none lies farther than the least distance.
TEST(TargetDistance, ListedEventsAreTheOnesTheSumsCount) {
  for (const TPartialResponseTarget& target :
       {NamedTarget("pr4"), NamedTarget("epr4"), NamedTarget("e2pr4"), NamedTarget("pr1221"),
        TPartialResponseTarget{"real", {1, 0.8, -0.3, -0.5, 0.15}}}) {
    const TTargetMinimumDistance sums = FindTargetMinimumDistance(target);
    const TTargetLeastDistanceEvents listed = FindTargetLeastDistanceEvents(target);
    EXPECT_EQ(listed.distanceSquared, sums.distanceSquared) << target.name;
    double multiplicity = 0, bitErrors = 0;
    for (const std::vector<int>& event : listed.events) {
      ASSERT_FALSE(event.empty()) << target.name;
      EXPECT_EQ(event.front(), 1) << target.name;
      EXPECT_NE(event.back(), 0) << target.name;
      const int weight = static_cast<int>(std::count_if(event.begin(), event.end(), [](int e) { return e != 0; }));
      multiplicity += 2 * std::ldexp(1.0, -weight), bitErrors += 2 * weight * std::ldexp(1.0, -weight);
    }
    EXPECT_NEAR(multiplicity, sums.multiplicity, 1e-12) << target.name;
    EXPECT_NEAR(bitErrors, sums.bitErrors, 1e-12) << target.name;
  }
  // E2PR4's one pair of events, +-+ and -+-.
  EXPECT_EQ(FindTargetLeastDistanceEvents(NamedTarget("e2pr4")).events, (std::vector<std::vector<int>>{{1, -1, 1}}));
  EXPECT_THROW(FindTargetLeastDistanceEvents(NamedTarget("pr4"), 33), std::invalid_argument);
}

TEST(TargetDistance, RefusesATargetWithoutMemoryAndAnUnsearchableLength) {
  EXPECT_THROW(FindTargetMinimumDistance(TPartialResponseTarget{"flat", {1}}), std::invalid_argument);
  EXPECT_THROW(FindTargetMinimumDistance(NamedTarget("pr4"), 0), std::invalid_argument);
  EXPECT_THROW(FindTargetMinimumDistance(NamedTarget("pr4"), 33), std::invalid_argument);
}

}  // namespace
