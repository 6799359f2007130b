#pragma once
// The progress line of a BER sweep on a terminal, one a point, rewritten in
// place at most ten times a second:
//   15 dB: 22544384 bits, 54 events, 110.2 Mbit/s, 0.2 s left

#include <chrono>
#include <cstdint>
#include <iosfwd>

#include "app/commands/BerRequest.h"
#include "channel/BerPoint.h"

class BerProgressLine {
 public:
  BerProgressLine(std::ostream& out, const BerRequest& request) : out_(out), request_(request) {}
  void Update(long snrMilliDb, const TBerCounts& counts, bool pointDone);

 private:
  using Clock = std::chrono::steady_clock;
  double SecondsLeft(const TBerCounts& counts, double seconds) const;

  std::ostream& out_;
  const BerRequest& request_;
  long point_ = 0;
  bool started_ = false;
  Clock::time_point start_{}, last_{};
};
