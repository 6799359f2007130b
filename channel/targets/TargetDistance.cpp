#include "channel/targets/TargetDistance.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Distances within this relative tolerance are the same: the targets' real coefficients.
constexpr double kSame = 1e-9;

class TSearch {
 public:
  // events: where the least-distance sequences are kept, or none when only their sums are wanted.
  TSearch(const TPartialResponseTarget& target, int maxLength, std::vector<std::vector<int>>* events = nullptr)
      : g_(target.g), memory_(target.Memory()), maxLength_(maxLength), events_(events) {}

  TTargetMinimumDistance Run() {
    errors_.assign(1, 1);  // the sign of the first error is the other event's: counted twice below
    Extend(Term(0), 1, 0);
    best_.multiplicity *= 2, best_.bitErrors *= 2;
    return best_;
  }

 private:
  // The sample change at k, all of whose errors are known once errors_ holds k + 1 of them.
  double Term(std::size_t k) const {
    double sum = 0;
    for (std::size_t i = 0; i < g_.size() && i <= k; ++i)
      if (k - i < errors_.size()) sum += g_[i] * errors_[k - i];
    return sum * sum;
  }

  // The rest of the distance when the sequence ends here: the m samples its last errors still move.
  double Tail() const {
    double sum = 0;
    for (std::size_t k = errors_.size(); k < errors_.size() + static_cast<std::size_t>(memory_); ++k) sum += Term(k);
    return sum;
  }

  bool Within(double distance) const { return distance <= best_.distanceSquared * (1 + kSame) || !found_; }

  void Record(double distance, int weight) {
    const double share = std::ldexp(1.0, -weight);
    if (found_ && distance >= best_.distanceSquared * (1 - kSame)) {
      best_.multiplicity += share, best_.bitErrors += share * weight;
      if (events_) events_->push_back(errors_);
      return;
    }
    found_ = true;
    best_ = {distance, share, share * weight};
    if (events_) events_->assign(1, errors_);
  }

  // distance: the completed samples' sum; zeros: the zeros at the end of errors_.
  void Extend(double distance, int weight, int zeros) {
    if (zeros == 0) {
      const double whole = distance + Tail();
      if (Within(whole)) Record(whole, weight);
    }
    if (static_cast<int>(errors_.size()) == maxLength_) return;
    for (int e : {0, 1, -1}) {
      if (e == 0 && zeros + 1 >= memory_) continue;  // m zeros in a row: the paths would have merged
      errors_.push_back(e);
      const double next = distance + Term(errors_.size() - 1);
      if (Within(next)) Extend(next, weight + (e != 0), e == 0 ? zeros + 1 : 0);
      errors_.pop_back();
    }
  }

  std::vector<double> g_;
  int memory_, maxLength_;
  std::vector<std::vector<int>>* events_;
  std::vector<int> errors_;
  bool found_ = false;
  TTargetMinimumDistance best_;
};

}  // namespace

namespace {

void CheckSearch(const TPartialResponseTarget& target, int maxLength) {
  if (target.Memory() < 1) throw std::invalid_argument("a target without memory has no error events");
  if (maxLength < 1 || maxLength > 32) throw std::invalid_argument("the events' length is searched up to 1 ... 32");
}

}  // namespace

TTargetMinimumDistance FindTargetMinimumDistance(const TPartialResponseTarget& target, int maxLength) {
  CheckSearch(target, maxLength);
  return TSearch(target, maxLength).Run();
}

TTargetLeastDistanceEvents FindTargetLeastDistanceEvents(const TPartialResponseTarget& target, int maxLength) {
  CheckSearch(target, maxLength);
  TTargetLeastDistanceEvents found;
  found.distanceSquared = TSearch(target, maxLength, &found.events).Run().distanceSquared;
  std::ranges::sort(found.events, [](const std::vector<int>& a, const std::vector<int>& b) {
    return a.size() != b.size() ? a.size() < b.size() : std::ranges::lexicographical_compare(b, a);
  });
  return found;
}
