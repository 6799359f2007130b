/*
 * Tabulates a target's branch levels by arriving state and oldest bit, the layout the forward
 * passes index.
 */
#include "channel/detectors/TargetViterbi.h"

#include <stdexcept>
#include <string>

trellis::TTargetLevels TrellisLevels(const TPartialResponseTarget& target) {
  const int memory = target.Memory();
  if (memory < 1 || memory > kMaxTargetMemory)
    throw std::invalid_argument("a target's memory lies in 1 ... " + std::to_string(kMaxTargetMemory));
  trellis::TTargetLevels levels;
  levels.memory = memory;
  const int half = 1 << (memory - 1);
  // Memory 2, n = 3, x = 1: from state 1 + 2 = 3 with bit 1.
  for (int x = 0; x < 2; ++x)
    for (int n = 0; n < 2 * half; ++n) levels.level[x][n] = target.BranchLevel((n >> 1) + half * x, n & 1);
  return levels;
}
