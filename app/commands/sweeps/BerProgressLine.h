#pragma once
// Where a BER sweep stands, on standard error. On a terminal, one line a
// point, rewritten in place at most ten times a second, with the point's
// place among the sweep's and the time the whole sweep has left:
//   point 3 of 11, 15 dB: 22544384 bits, 54 events, 110.2 Mbit/s, 0.2 s left; sweep 4.1 s left
// on a recording channel with where the point stands, and with --find the
// search the point belongs to:
//   search 2 of 4, lorentz:2.5, epr4, 15 dB: 22544384 bits, 54 events, 40.1 Mbit/s, 0.6 s left; sweep 1 min 05 s left
// The sweep's time left reads "sweep time left unknown" until a point (a
// search) has finished in this run. Elsewhere (a log, a batch job) one plain
// line a finished point, in the program's other lines' form:
//   e2pr4sim: point 3 of 11, 15 dB: 22544384 bits, 54 events in 0.2 s; sweep 4.1 s left
// Each point's clock starts at its start, which the sweep reports with no bits yet.

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/SweepPoints.h"
#include "app/commands/sweeps/SweepTimeLeft.h"

// "4.1 s", "3 min 20 s" or "2 h 05 min".
std::string DurationText(double seconds);

class BerProgressLine {
 public:
  BerProgressLine(std::ostream& out, const BerRequest& request, bool terminal)
      : out_(out), request_(request), terminal_(terminal) {}

  // The sweep's steps: its points, or with searches --find's (density, target) pairs.
  void StartSweep(const std::vector<TSweepPoint>& steps, bool searches);
  // Step `index` (from 0) starts.
  void StartStep(std::size_t index);
  void Update(const TSweepPoint& point, const TPointCounts& counts, bool pointDone);

 private:
  using Clock = std::chrono::steady_clock;
  double PointSecondsLeft(const TPointCounts& counts, double seconds) const;
  std::string SweepLeftText(double pointSecondsLeft, Clock::time_point now) const;
  std::string StepText(const TSweepPoint& point, const TPointCounts& counts) const;

  std::ostream& out_;
  const BerRequest& request_;
  bool terminal_;
  bool searches_ = false;
  std::size_t steps_ = 0, step_ = 0;
  std::optional<SweepTimeLeft> timeLeft_;
  Clock::time_point start_{}, last_{}, stepStart_{};
};
