#pragma once
// The error events of a run detected on a target, as the detection window
// shades and labels them for a recording channel: where the detected written
// bits leave the sent ones (closed by the target's memory of agreeing bits),
// the samples the event changes (its own and the m after it, at most the
// frame's end) and the squared distance between the two paths' noiseless
// levels over those samples.

#include <cstdint>
#include <span>
#include <vector>

#include "channel/detectors/ErrorEvents.h"
#include "channel/targets/PartialResponseTarget.h"

struct TTargetRunEvent {
  TErrorEvent event;
  std::int64_t samplesEnd = 0;  // one past the last sample the event changes
  double distanceSquared = 0;
};

// sent and detected: the Nf written bits; the frame ends with the target's tail of m 0s.
// Throws std::invalid_argument for bits of different lengths or a target of no memory.
std::vector<TTargetRunEvent> FindTargetRunEvents(const TPartialResponseTarget& target,
                                                 std::span<const std::uint8_t> sent,
                                                 std::span<const std::uint8_t> detected);
