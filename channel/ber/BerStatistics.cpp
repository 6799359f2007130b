#include "channel/ber/BerStatistics.h"

#include <algorithm>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

#include "channel/targets/DistanceSpectrum.h"
#include "channel/targets/GaussianTail.h"

namespace {

const TMinimumDistance& MinimumDistance() {
  static const TMinimumDistance found = FindMinimumDistanceEvents();
  return found;
}

// z of the normal distribution at 0.975.
constexpr double kZ975 = 1.959963984540054;

// The gamma quantile gamma_p_inv(a, p) for large a by Wilson and Hilferty's
// cube-root normal approximation of the chi-square quantile (2a degrees of
// freedom, halved); z is the normal quantile at p. Its relative error falls as
// a^1.5: below 1e-13 from kExactEventLimit on.
double LargeGammaQuantile(double a, double z) {
  const double c = 1.0 / (9.0 * a);
  const double cube = 1.0 - c + z * std::sqrt(c);
  return a * cube * cube * cube;
}

// The exact Poisson 95 % limits of the mean for `events` observed: the gamma
// quantiles, by the normal approximation beyond kExactEventLimit, where the
// exact series no longer converges (2.5e10 events and more).
TBerInterval EventRateInterval95(std::uint64_t events) {
  const double k = static_cast<double>(events);
  if (events > kExactEventLimit) return {LargeGammaQuantile(k, -kZ975), LargeGammaQuantile(k + 1, kZ975)};
  const double low = events == 0 ? 0.0 : boost::math::gamma_p_inv(k, 0.025);
  return {low, boost::math::gamma_p_inv(k + 1, 0.975)};
}

}  // namespace

TBerInterval BerInterval95(const TPointCounts& counts) {
  const TMinimumDistance& nearest = MinimumDistance();
  return BerInterval95(counts, nearest.userBitErrors / nearest.multiplicity);
}

TBerInterval BerInterval95(const TPointCounts& counts, double bitErrorsPerEventWithoutEvents) {
  if (counts.bits == 0) return {0, 1};
  const double bitErrorsPerEvent = counts.errorEvents > 0 ? static_cast<double>(counts.bitErrors) / counts.errorEvents
                                                          : bitErrorsPerEventWithoutEvents;
  const TBerInterval events = EventRateInterval95(counts.errorEvents);
  const double scale = bitErrorsPerEvent / static_cast<double>(counts.bits);
  // A rate of bit errors is at most 1, whatever the few bits' Poisson limits say.
  return {std::min(events.low * scale, 1.0), std::min(events.high * scale, 1.0)};
}

double MinimumDistanceBound(double sigma) {
  const TMinimumDistance& nearest = MinimumDistance();
  return nearest.userBitErrors * GaussianTail(std::sqrt(nearest.distanceSquared) / (2 * sigma));
}
