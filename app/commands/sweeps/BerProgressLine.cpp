#include "app/commands/sweeps/BerProgressLine.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

double BerProgressLine::SecondsLeft(const TPointCounts& counts, double seconds) const {
  if (counts.bits == 0) return 0;
  const double budget = static_cast<double>(PointBitBudget(request_));
  double left = seconds * std::max(0.0, budget - static_cast<double>(counts.bits)) / static_cast<double>(counts.bits);
  if (!request_.bits && counts.errorEvents > 0) {
    const double events = static_cast<double>(request_.minEvents);
    left = std::min(left, seconds * std::max(0.0, events - static_cast<double>(counts.errorEvents)) /
                              static_cast<double>(counts.errorEvents));
  }
  return left;
}

void BerProgressLine::Update(const TSweepPoint& point, const TPointCounts& counts, bool pointDone) {
  const Clock::time_point now = Clock::now();
  // The sweep reports a point's start with no bits yet: that only starts its clock.
  if (!pointDone && counts.bits == 0) {
    start_ = now;
    last_ = {};
    return;
  }
  if (!pointDone && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(counts.bits) / seconds / 1e6 : 0;
  const std::string where = point.recording ? PlaceName(*point.recording) + ", " : std::string();
  char line[240];
  std::snprintf(line, sizeof line, "\r%s%s dB: %llu bits, %llu events, %.1f Mbit/s, %.1f s left\033[K", where.c_str(),
                MilliDbText(point.snrMilliDb).c_str(), static_cast<unsigned long long>(counts.bits),
                static_cast<unsigned long long>(counts.errorEvents), rate,
                pointDone ? 0.0 : SecondsLeft(counts, seconds));
  out_ << line;
  if (pointDone) out_ << '\n';
  out_ << std::flush;
}
