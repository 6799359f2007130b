/*
 * Turns error counts into a 95 % interval for the bit error rate and estimates that rate from the
 * nearest error events, both drawing on one minimum-distance search that runs at first use and is
 * kept.
 */
#include "channel/BerStatistics.h"

#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

#include "channel/DistanceSpectrum.h"

namespace {

const TMinimumDistance& MinimumDistance() {
  static const TMinimumDistance found = FindMinimumDistanceEvents();
  return found;
}

// The exact Poisson 95 % limits of the mean for `events` observed: the gamma quantiles.
TBerInterval EventRateInterval95(std::uint64_t events) {
  const double k = static_cast<double>(events);
  // The gamma quantile needs a shape above 0, so zero events get the limit 0 directly.
  const double low = events == 0 ? 0.0 : boost::math::gamma_p_inv(k, 0.025);
  return {low, boost::math::gamma_p_inv(k + 1, 0.975)};
}

}  // namespace

TBerInterval BerInterval95(const TBerCounts& counts) {
  if (counts.bits == 0) return {0, 1};
  const TMinimumDistance& nearest = MinimumDistance();
  // Without events the ratio comes from the minimum-distance events, so the upper limit stays
  // above 0: about 3.69 events times this ratio.
  const double bitErrorsPerEvent = counts.errorEvents > 0 ? static_cast<double>(counts.bitErrors) / counts.errorEvents
                                                          : nearest.userBitErrors / nearest.multiplicity;
  const TBerInterval events = EventRateInterval95(counts.errorEvents);
  const double scale = bitErrorsPerEvent / static_cast<double>(counts.bits);
  return {events.low * scale, events.high * scale};
}

double MinimumDistanceBound(double sigma) {
  const TMinimumDistance& nearest = MinimumDistance();
  const double q = 0.5 * std::erfc(std::sqrt(nearest.distanceSquared) / (2 * sigma) / std::sqrt(2.0));
  return nearest.userBitErrors * q;
}
