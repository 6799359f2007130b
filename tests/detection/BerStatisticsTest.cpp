#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "channel/ber/BerStatistics.h"
#include "channel/noise/Noise.h"
#include "channel/targets/DistanceSpectrum.h"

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
    TPointCounts counts;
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
  TPointCounts counts;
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

namespace {

TBerInterval IntervalOf(std::uint64_t events, std::uint64_t bits = UINT64_MAX) {
  TPointCounts counts;
  counts.bits = bits;
  counts.errorEvents = events;
  counts.bitErrors = events;
  return BerInterval95(counts);
}

}  // namespace

// Past the exact series' reach (it gave up at 2.5e10 events) the interval is
// the normal one, k ± 1.96 sqrt(k) events, and meets the exact one at the limit.
TEST(BerStatistics, TheIntervalHoldsAtAnyCount) {
  for (const std::uint64_t events : {kExactEventLimit, kExactEventLimit + 1, std::uint64_t{25'000'000'000},
                                     std::uint64_t{1'000'000'000'000'000}, UINT64_MAX / 2}) {
    const double k = static_cast<double>(events), scale = 1.0 / static_cast<double>(UINT64_MAX);
    const TBerInterval interval = IntervalOf(events);
    ASSERT_TRUE(std::isfinite(interval.low) && std::isfinite(interval.high)) << events;
    EXPECT_LT(interval.low, k * scale) << events;
    EXPECT_GT(interval.high, k * scale) << events;
    EXPECT_NEAR((interval.high - interval.low) / scale, 2 * 1.959964 * std::sqrt(k), 1e-3 * std::sqrt(k) + 2) << events;
  }
  // One event more moves each limit by one event, less 1.96 / (2 sqrt(k)): no step where the methods meet.
  const double scale = 1.0 / static_cast<double>(UINT64_MAX);
  const TBerInterval exact = IntervalOf(kExactEventLimit), normal = IntervalOf(kExactEventLimit + 1);
  EXPECT_NEAR((normal.low - exact.low) / scale, 1.0, 2e-4);
  EXPECT_NEAR((normal.high - exact.high) / scale, 1.0, 2e-4);
}

// A few bits with an event: the Poisson limits would pass one error a bit.
TEST(BerStatistics, NeitherEndPassesOne) {
  for (const std::uint64_t bits : {1, 2, 8}) {
    const TBerInterval interval = IntervalOf(1, bits);
    EXPECT_LE(interval.high, 1.0) << bits;
    EXPECT_LE(interval.low, 1.0) << bits;
  }
  EXPECT_EQ(IntervalOf(1, 1).high, 1.0);
  EXPECT_LT(IntervalOf(1, 1000).high, 1.0);
}
