#pragma once
// The Viterbi detector (TViterbi, channel/detectors/Detection.h) of any partial-response
// target of memory m <= 4 (2, 4, 8 or 16 states) with real branch levels from
// the target: state s = c_{k-1} + 2 c_{k-2} + ... before sample k, metric
// (z_k - level)^2, start in state 0, Nf + m steps, end in state 0 (terminated),
// ties to the predecessor whose oldest bit is 0. For a target with exactly the
// E2PR4 levels it runs the E2PR4 passes. The trellis is stated in ViterbiTrellis.h.

#include "channel/detectors/Detection.h"
#include "channel/detectors/ViterbiTrellis.h"
#include "channel/targets/PartialResponseTarget.h"

// The target's branch levels. Throws std::invalid_argument for a target of memory outside 1 ... 4.
trellis::TTargetLevels TrellisLevels(const TPartialResponseTarget& target);
