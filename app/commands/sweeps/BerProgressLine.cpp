/*
 * Turns the sweep's reports into progress text. StartSweep comes first, then StartStep for each
 * step, then Update: once with no bits to start a point's clock, again as counts grow, and once
 * with pointDone. A step is one point, or a whole search of several points, so the step and the
 * point have separate clocks. Finished steps feed timeLeft_, from which the sweep's remaining time
 * is estimated.
 */
#include "app/commands/sweeps/BerProgressLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

std::string DurationText(double seconds) {
  char text[48];
  // The limit is 59.95 because one decimal would round anything from there up to "60.0 s"; 59.97
  // reads "1 min 00 s" instead.
  if (seconds < 59.95) {
    std::snprintf(text, sizeof text, "%.1f s", std::max(0.0, seconds));
  } else if (seconds < 3600) {
    const long whole = std::lround(seconds);
    std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
  } else {
    const long minutes = std::lround(seconds / 60);
    std::snprintf(text, sizeof text, "%ld h %02ld min", minutes / 60, minutes % 60);
  }
  return text;
}

void BerProgressLine::StartSweep(const std::vector<TSweepPoint>& steps, bool searches) {
  searches_ = searches;
  steps_ = steps.size();
  // Replaces any earlier estimate, so a new sweep starts with nothing learned from the last one.
  timeLeft_.emplace(request_, steps, searches);
}

// During searches this also closes the previous step, with 0 for its bits. The test of stepStart_
// skips that when no step has been started yet, as there is no duration to report.
void BerProgressLine::StartStep(std::size_t index) {
  const Clock::time_point now = Clock::now();
  // A search is over when the next one starts: its points say nothing of that.
  if (searches_ && timeLeft_ && index > 0 && stepStart_ != Clock::time_point{})
    timeLeft_->StepFinished(index - 1, 0, std::chrono::duration<double>(now - stepStart_).count());
  step_ = index;
  stepStart_ = now;
}

// Scales the time spent so far by the work left over the work done, once for bits and once for
// error events, and takes the shorter, as the first limit reached ends the point. After 2 s with
// 1e8 of 1e9 bits and 25 of 100 events, bits give 18 s and events 6 s, so the answer is 6 s. With
// --bits only the bits count.
double BerProgressLine::PointSecondsLeft(const TPointCounts& counts, double seconds) const {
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

std::string BerProgressLine::SweepLeftText(double pointSecondsLeft, Clock::time_point now) const {
  const std::optional<double> left =
      timeLeft_
          ? timeLeft_->SecondsLeft({step_, std::chrono::duration<double>(now - stepStart_).count(), pointSecondsLeft})
          : std::nullopt;
  return left ? "sweep " + DurationText(*left) + " left" : std::string("sweep time left unknown");
}

std::string BerProgressLine::StepText(const TSweepPoint& point, const TPointCounts& counts) const {
  const std::string ideal = IdealTargetName(point);
  const std::string where = point.recording ? PlaceName(*point.recording) + ", "
                            : ideal.empty() ? std::string()
                                            : "ideal, " + ideal + ", ";
  return (searches_ ? "search " : "point ") + std::to_string(step_ + 1) + " of " + std::to_string(steps_) + ", " +
         where + MilliDbText(point.snrMilliDb) + " dB: " + std::to_string(counts.bits) + " bits, " +
         std::to_string(counts.errorEvents) + " events";
}

void BerProgressLine::Update(const TSweepPoint& point, const TPointCounts& counts, bool pointDone) {
  const Clock::time_point now = Clock::now();
  // The sweep reports a point's start with no bits yet: that only starts its clock.
  if (!pointDone && counts.bits == 0) {
    start_ = now;
    last_ = {};
    return;
  }
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // Done before any text is made, so that the time left shown with a finished point already takes
  // that point into account.
  if (pointDone && timeLeft_ && !searches_)
    timeLeft_->StepFinished(step_, counts.bits, std::chrono::duration<double>(now - stepStart_).count());
  if (!terminal_) {
    if (pointDone)
      out_ << "e2pr4sim: " << StepText(point, counts) << " in " << DurationText(seconds) << "; "
           << SweepLeftText(0, now) << '\n'
           << std::flush;
    return;
  }
  // A finished point passes the limit on redraws, so its final counts are always shown.
  if (!pointDone && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double rate = seconds > 0 ? static_cast<double>(counts.bits) / seconds / 1e6 : 0;
  const double pointLeft = pointDone ? 0.0 : PointSecondsLeft(counts, seconds);
  char figures[80];
  std::snprintf(figures, sizeof figures, ", %.1f Mbit/s, %.1f s left; ", rate, pointLeft);
  // The carriage return goes back to the start of the line, and "\033[K" erases what remains of a
  // longer text drawn before. The newline comes only with the finished point, which keeps its line
  // on the screen.
  out_ << '\r' << StepText(point, counts) << figures << SweepLeftText(pointLeft, now) << "\033[K";
  if (pointDone) out_ << '\n';
  out_ << std::flush;
}
