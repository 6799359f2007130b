// The lane kernel built for AVX2 (eight lanes a register: a batch is two).

#include <cmath>
#include <cstddef>

#include "channel/coding/DecodeLanes.h"

#define LANE_TARGET __attribute__((target("avx2")))

namespace ldpc {

namespace {

#include "channel/coding/DecodeLanesBody.h"

}  // namespace

void DecodeLanesAvx2(const TLanePlan& plan, const TLaneFrames& frames) { DecodeLanesBody(plan, frames); }

}  // namespace ldpc
