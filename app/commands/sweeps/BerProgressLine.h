#pragma once
// The progress line of a BER sweep on a terminal, one a point, rewritten in
// place at most ten times a second:
//   15 dB: 22544384 bits, 54 events, 110.2 Mbit/s, 0.2 s left
// and on a recording channel with where the point stands:
//   lorentz:2.5, epr4, 15 dB: 22544384 bits, 54 events, 40.1 Mbit/s, 0.6 s left
// Each point's clock starts at its start, which the sweep reports with no bits yet.

#include <chrono>
#include <cstdint>
#include <iosfwd>

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/SweepPoints.h"

class BerProgressLine {
 public:
  BerProgressLine(std::ostream& out, const BerRequest& request) : out_(out), request_(request) {}
  void Update(const TSweepPoint& point, const TPointCounts& counts, bool pointDone);

 private:
  using Clock = std::chrono::steady_clock;
  double SecondsLeft(const TPointCounts& counts, double seconds) const;

  std::ostream& out_;
  const BerRequest& request_;
  Clock::time_point start_{}, last_{};
};
