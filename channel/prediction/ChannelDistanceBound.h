#pragma once
// The unequalised sampled channel's own limit: a detector reading the
// read-back r = p * x itself (x = 2c - 1) tells two written sequences apart by
// the distance between their read-backs. An error pattern eps on the written
// bits moves x by 2 eps, so r by 2 p * eps: the target convention
// (levels 1/2 g * x, distance |g * eps|) with g = 2p, the dibit. With white
// noise of sigma at the sampler the least distance gives Q(d_min / (2 sigma)),
// multiplicity ignored.

#include "channel/recording/RecordingChannel.h"

struct TChannelDistanceBound {
  double distanceSquared = 0;  // least |2 p * eps|^2 over the patterns up to `bits` bits
  double snrDb = 0;            // the SNR_p (Vp = 1) where Q(d_min / (2 sigma)) = 1e-4
};

constexpr double kBoundErrorRate = 1e-4;

TChannelDistanceBound FindChannelDistanceBound(const TRecordingChannel& channel, int bits = 8);

// x with Q(x) = probability, for 0 < probability < 1/2.
double GaussianTailInverse(double probability);
