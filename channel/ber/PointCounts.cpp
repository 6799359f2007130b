#include "channel/ber/PointCounts.h"

TPointCounts& TPointCounts::operator+=(const TPointCounts& other) {
  frames += other.frames;
  bits += other.bits;
  bitErrors += other.bitErrors;
  errorEvents += other.errorEvents;
  thresholdErrors += other.thresholdErrors;
  if (userBitErrors.size() < other.userBitErrors.size()) userBitErrors.resize(other.userBitErrors.size(), 0);
  for (std::size_t p = 0; p < other.userBitErrors.size(); ++p) userBitErrors[p] += other.userBitErrors[p];
  return *this;
}
