/*
 * Compares sent and detected bits position by position, either counting the differences or
 * grouping them into error events. One scan does the grouping and hands each event to a callback,
 * so listing and counting events follow the same rule. Sequences of unequal length are refused.
 */
#include "channel/detectors/ErrorEvents.h"

#include <stdexcept>

#include "channel/simulator/ChannelModel.h"

namespace {

// Agreeing bits that close an event: the trellis state holds the last four bits.
constexpr std::int64_t kClosingRun = kTargetMemory;

// Calls found(start, length) for every event in order.
template <class Found>
void ScanErrorEvents(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> detected, Found found,
                     std::int64_t closingRun = kClosingRun) {
  if (sent.size() != detected.size()) throw std::invalid_argument("sent and detected bits differ in length");
  std::int64_t start = -1, last = -1;
  // With a closing run of 4 and differences at bits 2 and 5, bits 6 to 9 agree, so k = 9 closes
  // the event as start 2, length 4. A difference at bit 9 would have extended it instead.
  for (std::int64_t k = 0; k < static_cast<std::int64_t>(sent.size()); ++k) {
    if (sent[k] != detected[k]) {
      if (start < 0) start = k;
      last = k;
    } else if (start >= 0 && k - last >= closingRun) {
      found(start, last - start + 1);
      start = -1;
    }
  }
  // The frame may end before the closing run is complete; the open event still counts.
  if (start >= 0) found(start, last - start + 1);
}

}  // namespace

std::vector<TErrorEvent> FindErrorEvents(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> detected) {
  std::vector<TErrorEvent> events;
  ScanErrorEvents(sent, detected, [&events](std::int64_t start, std::int64_t length) {
    events.push_back({start, length});
  });
  return events;
}

std::vector<TErrorEvent> FindErrorEvents(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> detected,
                                         int memory) {
  // At least one agreeing bit must be required, or the closing test would no longer depend on a
  // run.
  if (memory < 1) throw std::invalid_argument("an error event needs a target with memory");
  std::vector<TErrorEvent> events;
  ScanErrorEvents(
      sent, detected,
      [&events](std::int64_t start, std::int64_t length) {
        events.push_back({start, length});
      },
      memory);
  return events;
}

std::uint64_t CountErrorEvents(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> detected) {
  std::uint64_t count = 0;
  ScanErrorEvents(sent, detected, [&count](std::int64_t, std::int64_t) { ++count; });
  return count;
}

std::uint64_t CountBitErrors(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> detected) {
  if (sent.size() != detected.size()) throw std::invalid_argument("sent and detected bits differ in length");
  std::uint64_t count = 0;
  for (std::size_t k = 0; k < sent.size(); ++k) count += sent[k] != detected[k];
  return count;
}
