/*
 * Finds where a run's detected bits leave the sent ones and measures each event. Both bit
 * sequences become state paths with the tail appended, and the paths become noiseless levels,
 * which are then compared sample by sample over each event.
 */
#include "channel/runs/TargetRunEvents.h"

#include <algorithm>

#include "channel/runs/TargetTrellis.h"

namespace {

// The noiseless level of each step of a path of states, the frame's tail included.
std::vector<double> PathLevels(const TPartialResponseTarget& target, const TTargetPath& path) {
  std::vector<double> levels;
  // A path has one state more than it has steps, and the lowest bit of the next state is the bit
  // written in that step.
  for (std::size_t t = 0; t + 1 < path.size(); ++t) levels.push_back(target.BranchLevel(path[t], path[t + 1] & 1));
  return levels;
}

}  // namespace

std::vector<TTargetRunEvent> FindTargetRunEvents(const TPartialResponseTarget& target,
                                                 std::span<const std::uint8_t> sent,
                                                 std::span<const std::uint8_t> detected) {
  const int memory = target.Memory();
  const std::vector<TErrorEvent> events = FindErrorEvents(sent, detected, memory);
  const std::vector<double> sentLevels = PathLevels(target, PathOfWrittenBits(sent, memory));
  const std::vector<double> detectedLevels = PathLevels(target, PathOfWrittenBits(detected, memory));
  const auto frameEnd = static_cast<std::int64_t>(sentLevels.size());
  std::vector<TTargetRunEvent> found;
  for (const TErrorEvent& event : events) {
    // With memory 2, an event at 10 of length 3 ends at 15, because its last wrong bit still
    // affects two later samples.
    TTargetRunEvent run{event, std::min(frameEnd, event.start + event.length + memory), 0};
    for (std::int64_t k = event.start; k < run.samplesEnd; ++k) {
      const double difference = detectedLevels[k] - sentLevels[k];
      run.distanceSquared += difference * difference;
    }
    found.push_back(run);
  }
  return found;
}
