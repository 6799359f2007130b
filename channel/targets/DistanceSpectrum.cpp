#include "channel/targets/DistanceSpectrum.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "channel/simulator/ChannelModel.h"

namespace {

// The error sequence so far, latest last, and what it has cost.
struct TPartialEvent {
  std::array<int, kTargetMemory + 1> recent{};  // e[k - kTargetMemory] ... e[k]
  int distanceSquared = 0;
  int weight = 0;          // nonzero entries
  int userBitErrors = 0;   // k with exactly one of e[k], e[k - kPrecoderDelay] nonzero
  int length = 0;          // entries from the first to the latest
  int zerosSinceLast = 0;  // zeros after the latest nonzero entry
};

// Appends e[k] = value: its sample difference (e * h)[k] and user-bit error.
TPartialEvent Extend(TPartialEvent event, int value) {
  for (int i = 0; i < kTargetMemory; ++i) event.recent[i] = event.recent[i + 1];
  event.recent[kTargetMemory] = value;
  const auto e = [&event](int delay) { return event.recent[kTargetMemory - delay]; };  // e[k - delay]
  const int difference = e(0) + 2 * e(1) - 2 * e(3) - e(4);
  event.distanceSquared += difference * difference;
  event.userBitErrors += (e(0) != 0) != (e(kPrecoderDelay) != 0);
  ++event.length;
  event.weight += value != 0;
  event.zerosSinceLast = value != 0 ? 0 : event.zerosSinceLast + 1;
  return event;
}

// Every event within `limit` and maxLength, depth first; visit(event) for each closed one.
template <class Visit>
void Search(const TPartialEvent& event, int limit, int maxLength, Visit& visit) {
  if (event.distanceSquared > limit) return;
  if (event.zerosSinceLast == kTargetMemory) return visit(event);
  const bool roomForMore = event.length < maxLength;  // a nonzero entry would be entry length + 1
  for (int value : {-1, 0, 1})
    if (value == 0 || roomForMore) Search(Extend(event, value), limit, maxLength, visit);
}

template <class Visit>
void SearchAll(int limit, int maxLength, Visit visit) {
  for (int first : {-1, 1}) Search(Extend(TPartialEvent{}, first), limit, maxLength, visit);
}

}  // namespace

TMinimumDistance FindMinimumDistanceEvents(int maxLength) {
  // A single error costs 10 (1 + 4 + 4 + 1): nothing closer is missed below that.
  int best = 10;
  SearchAll(best, maxLength, [&best](const TPartialEvent& event) {
    if (event.distanceSquared < best) best = event.distanceSquared;
  });
  TMinimumDistance result{best, 0, 0, 0};
  SearchAll(best, maxLength, [&result, best](const TPartialEvent& event) {
    if (event.distanceSquared != best) return;
    const double share = std::ldexp(1.0, -event.weight);
    result.multiplicity += share;
    result.userBitErrors += share * event.userBitErrors;
    ++result.eventsFound;
  });
  return result;
}
