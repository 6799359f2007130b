// The lane kernel built for AVX-512 (a batch is one register of floats).

#include <cmath>
#include <cstddef>

#include "channel/coding/DecodeLanes.h"

#define LANE_TARGET __attribute__((target("avx512f")))

namespace ldpc {

namespace {

#include "channel/coding/DecodeLanesBody.h"

}  // namespace

void DecodeLanesAvx512(const TLanePlan& plan, const TLaneFrames& frames) { DecodeLanesBody(plan, frames); }

}  // namespace ldpc
