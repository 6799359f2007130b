#pragma once
// What a point's counts say about the Viterbi detector's bit-error rate.
//
// The interval: errors come in bursts, so the count that is Poisson is that of
// the error events, not of the bit errors. The exact (Garwood) 95 % interval of
// the event rate, [chi2(0.025; 2k)/2, chi2(0.975; 2k+2)/2] for k events, is
// scaled by the bit errors per event observed (for k = 0, by those of the
// minimum-distance events) and divided by the bits. Beyond kExactEventLimit
// events the chi-square quantiles are Wilson and Hilferty's normal
// approximation (relative error below 1e-13 there, falling with the count), so
// the interval holds at any count a 64-bit counter reaches. Both ends are at
// most 1: a few bits with an event cannot have a rate above one error a bit.
//
// The bound: the minimum-distance approximation K Q(d_min / (2 sigma)) of the
// bit-error rate, d_min and K from FindMinimumDistanceEvents.

#include <cstdint>

#include "channel/ber/PointCounts.h"

// Up to this many error events the interval is exact.
constexpr std::uint64_t kExactEventLimit = 100'000'000;

struct TBerInterval {
  double low, high;
};

TBerInterval BerInterval95(const TPointCounts& counts);
// The same for bit errors of another kind (a recording target's written bits):
// with no event, scaled by `bitErrorsPerEventWithoutEvents`, those of that target's least-distance events.
TBerInterval BerInterval95(const TPointCounts& counts, double bitErrorsPerEventWithoutEvents);

double MinimumDistanceBound(double sigma);
