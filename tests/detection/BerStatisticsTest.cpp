#include <gtest/gtest.h>

#include "channel/BerStatistics.h"
#include "channel/DistanceSpectrum.h"
#include "channel/Noise.h"

// Garwood's limits for k events (the exact Poisson limits, found independently by
// bisection on the Poisson distribution function), scaled by
// the bit errors per event and divided by the bits.
TEST(BerStatistics, TheIntervalIsThePoissonIntervalOfTheEvents) {
  struct TCase {
    std::uint64_t events;
    double low, high;
  };
  const TCase cases[] = {{1, 0.025318, 5.571643}, {10, 4.795389, 18.390356}, {100, 81.363991, 121.626794}};
  for (const TCase& c : cases) {
    TBerCounts counts;
    counts.bits = 1'000'000;
    counts.errorEvents = c.events;
    counts.bitErrors = 3 * c.events;
    const TBerInterval interval = BerInterval95(counts);
    EXPECT_NEAR(interval.low, c.low * 3 / 1e6, 1e-5 * 3 / 1e6) << c.events;
    EXPECT_NEAR(interval.high, c.high * 3 / 1e6, 1e-5 * 3 / 1e6) << c.events;
    const double ber = 3.0 * c.events / 1e6;
    EXPECT_LT(interval.low, ber);
    EXPECT_GT(interval.high, ber);
  }
}

// No events: from 0 up to 3.689 events' worth of the minimum-distance events' bit errors.
TEST(BerStatistics, NoEventsGiveAnUpperLimitOnly) {
  TBerCounts counts;
  counts.bits = 1'000'000;
  const TMinimumDistance nearest = FindMinimumDistanceEvents();
  const TBerInterval interval = BerInterval95(counts);
  EXPECT_EQ(interval.low, 0);
  EXPECT_NEAR(interval.high, 3.68888 * nearest.userBitErrors / nearest.multiplicity / 1e6, 1e-9);
}

// The bound falls with the SNR as Q(d_min / 2 sigma).
TEST(BerStatistics, TheBoundFallsWithTheSnr) {
  double previous = 1;
  for (double snr = 4; snr <= 20; snr += 1) {
    const double bound = MinimumDistanceBound(SigmaForSnrDb(snr));
    EXPECT_LT(bound, previous) << snr;
    previous = bound;
  }
  EXPECT_LT(MinimumDistanceBound(SigmaForSnrDb(20)), 1e-12);
}
