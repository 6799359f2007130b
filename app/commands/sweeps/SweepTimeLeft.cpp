/*
 * Turns the pace of the finished steps into the seconds a sweep has left. StepFinished adds to the
 * totals that SecondsLeft divides. For points it also keeps the last two and the bits at each SNR,
 * from which ExpectedBits judges those to come; searches go by their mean time alone.
 */
#include "app/commands/sweeps/SweepTimeLeft.h"

#include <algorithm>
#include <cmath>

namespace {

bool SameCurve(const TSweepPoint& a, const TSweepPoint& b) {
  if (a.recording.has_value() != b.recording.has_value()) return false;
  return !a.recording || SameDensityAndTarget(*a.recording, *b.recording);
}

}  // namespace

SweepTimeLeft::SweepTimeLeft(const BerRequest& request, std::vector<TSweepPoint> steps, bool searches)
    : request_(request), steps_(std::move(steps)), searches_(searches) {}

bool SweepTimeLeft::SameCurveAsLast(std::size_t index) const {
  return last_ && SameCurve(steps_[*last_], steps_[index]);
}

double SweepTimeLeft::ExpectedBits(std::size_t index) const {
  const double budget = static_cast<double>(PointBitBudget(request_));
  if (request_.bits || !last_) return budget;
  double expected = lastBits_;
  const auto atSnr = bitsAtSnr_.find(steps_[index].snrMilliDb);
  if (SameCurveAsLast(index) && previous_ && *previous_ + 1 == *last_ && SameCurve(steps_[*previous_], steps_[index])) {
    // After points of 1000 and 3000 bits the ratio is 3: the next is expected to take 9000, the
    // one after it 27000, before the budget caps them. `index` must lie past last_, as the
    // difference is unsigned.
    const double ratio = std::max(1.0, lastBits_ / std::max(1.0, previousBits_));
    expected = lastBits_ * std::pow(ratio, static_cast<double>(index - *last_));
  } else if (atSnr != bitsAtSnr_.end()) {
    expected = atSnr->second;
  }
  return std::min(budget, expected);
}

void SweepTimeLeft::StepFinished(std::size_t index, std::uint64_t bits, double seconds) {
  ++finished_;
  seconds_ += seconds;
  bits_ += static_cast<double>(bits);
  if (searches_) return;
  previous_ = last_;
  previousBits_ = lastBits_;
  last_ = index;
  lastBits_ = static_cast<double>(bits);
  bitsAtSnr_[steps_[index].snrMilliDb] = lastBits_;
  bitsAfterLast_ = 0;
  // Runs after the fields above are set, because ExpectedBits reads them. It starts at index + 2:
  // the point at index + 1 reports its own rest as ownSecondsLeft.
  for (std::size_t i = index + 2; i < steps_.size(); ++i) bitsAfterLast_ += ExpectedBits(i);
}

std::optional<double> SweepTimeLeft::SecondsLeft(const TStepNow& now) const {
  if (finished_ == 0) return std::nullopt;
  // The min keeps the unsigned difference from wrapping when the index is at or past the end.
  const std::size_t after = steps_.size() - std::min(steps_.size(), now.index + 1);
  if (searches_) {
    const double mean = seconds_ / static_cast<double>(finished_);
    // A search that outlasts the mean has 0 seconds left, not a negative time.
    return mean * static_cast<double>(after) + std::max(0.0, mean - now.secondsSoFar);
  }
  const double secondsPerBit = bits_ > 0 ? seconds_ / bits_ : 0;
  // The points after the running one: cached when the last point finished, for the one after it.
  double bitsAfter = bitsAfterLast_;
  if (!last_ || now.index != *last_ + 1) {
    bitsAfter = 0;
    for (std::size_t i = now.index + 1; i < steps_.size(); ++i) bitsAfter += ExpectedBits(i);
  }
  return now.ownSecondsLeft + secondsPerBit * bitsAfter;
}
