// The lane kernel built for the plain processor: the scalar twin of the vector builds.

#include <cmath>
#include <cstddef>

#include "channel/coding/DecodeLanes.h"

#define LANE_TARGET

namespace ldpc {

namespace {

#include "channel/coding/DecodeLanesBody.h"

}  // namespace

void DecodeLanesScalar(const TLanePlan& plan, const TLaneFrames& frames) { DecodeLanesBody(plan, frames); }

}  // namespace ldpc
