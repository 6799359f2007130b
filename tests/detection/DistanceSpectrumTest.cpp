#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "channel/targets/DistanceSpectrum.h"

namespace {

// d^2 of an error sequence e (any entries -1, 0, 1): the energy of e * h in full.
int DistanceSquared(const std::vector<int>& e) {
  const int h[] = {1, 2, 0, -2, -1};
  int total = 0;
  for (std::size_t k = 0; k < e.size() + 4; ++k) {
    int y = 0;
    for (int j = 0; j < 5; ++j)
      if (k >= std::size_t(j) && k - j < e.size()) y += h[j] * e[k - j];
    total += y * y;
  }
  return total;
}

}  // namespace

// Checked by plain enumeration of every error sequence of up to 10 entries
// (3^10 of them, zeros inside allowed): none is closer than the search's d_min,
// and the sequences at d_min, their shares 2^-w and user-bit errors add up to
// the search's spectrum.
TEST(DistanceSpectrum, TheSearchAgreesWithPlainEnumeration) {
  constexpr int kLongest = 10;
  const TMinimumDistance found = FindMinimumDistanceEvents(kLongest);
  int closest = 1 << 30, atClosest = 0;
  double multiplicity = 0, userBitErrors = 0;
  for (int length = 1; length <= kLongest; ++length) {
    std::vector<int> e(length);
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= 3;
    for (int code = 0; code < combinations; ++code) {
      int rest = code;
      for (int& entry : e) entry = rest % 3 - 1, rest /= 3;
      if (e.front() == 0 || e.back() == 0) continue;
      const int distance = DistanceSquared(e);
      if (distance > closest) continue;
      if (distance < closest) closest = distance, atClosest = 0, multiplicity = 0, userBitErrors = 0;
      int weight = 0, errors = 0;
      for (int k = 0; k < length + 4; ++k) {
        const bool now = k < length && e[k] != 0, before = k >= 4 && e[k - 4] != 0;
        weight += now;
        errors += now != before;
      }
      ++atClosest;
      multiplicity += std::ldexp(1.0, -weight);
      userBitErrors += std::ldexp(1.0, -weight) * errors;
    }
  }
  EXPECT_EQ(found.distanceSquared, closest);
  EXPECT_EQ(found.eventsFound, atClosest);
  EXPECT_DOUBLE_EQ(found.multiplicity, multiplicity);
  EXPECT_DOUBLE_EQ(found.userBitErrors, userBitErrors);
}

// d_min^2 = 6 by the events +1 -1 +1 and -1 +1 -1 alone (no longer sequence comes as
// close): each is possible for 1/8 of the data and costs 6 user bits.
TEST(DistanceSpectrum, TheMinimumDistanceEventsOfTheTarget) {
  const TMinimumDistance found = FindMinimumDistanceEvents(40);
  EXPECT_EQ(found.distanceSquared, 6);
  EXPECT_EQ(DistanceSquared({1, -1, 1}), 6);
  EXPECT_EQ(found.eventsFound, 2);
  EXPECT_DOUBLE_EQ(found.multiplicity, 0.25);
  EXPECT_DOUBLE_EQ(found.userBitErrors, 1.5);
}
