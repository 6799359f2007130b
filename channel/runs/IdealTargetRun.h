#pragma once
// One run on the ideal channel with a target of its own, in a recording run's
// form so that the detection window and the export show and count it as they
// do a recording channel's run: the written bits c_k are the run's 40 precoded
// bits, the m tail bits of 0 end the frame in state 0, the detector reads the
// target's levels 1/2 sum g_i x_{k-i} plus the run's own noise (the first
// 40 + m values of RunNoisePattern, the ideal E2PR4 run's) times the sigma of
// SNR := 10 log10((|g|^2 / 4) / sigma^2). There is no equaliser: the design
// holds the target and one tap of 1 at delay 0, and the read-back is the
// detector input itself.

#include <cstdint>
#include <optional>

#include "channel/runs/RecordingRun.h"
#include "channel/targets/PartialResponseTarget.h"

// snrDb empty: no noise. precoded: the run's written bits.
TRecordingRun DetectIdealTargetRun(const std::int32_t precoded[kBitsPerRun], const TPartialResponseTarget& target,
                                   std::optional<double> snrDb, std::uint64_t seed, long run);
