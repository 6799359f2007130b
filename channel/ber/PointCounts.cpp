#include "channel/ber/PointCounts.h"

TPointCounts& TPointCounts::operator+=(const TPointCounts& other) {
  frames += other.frames;
  bits += other.bits;
  bitErrors += other.bitErrors;
  errorEvents += other.errorEvents;
  thresholdErrors += other.thresholdErrors;
  if (userBitErrors.size() < other.userBitErrors.size()) userBitErrors.resize(other.userBitErrors.size(), 0);
  for (std::size_t p = 0; p < other.userBitErrors.size(); ++p) userBitErrors[p] += other.userBitErrors[p];
  absLlrSum += other.absLlrSum;
  llrSignErrors += other.llrSignErrors;
  return *this;
}

void CountSoftValues(std::span<const std::uint8_t> sent, std::span<const double> soft, TPointCounts& counts) {
  // Summed in a frame of its own first, so the total is the same whatever adds the frames up.
  double sum = 0;
  std::uint64_t wrong = 0;
  for (std::size_t k = 0; k < sent.size(); ++k) {
    sum += soft[k] < 0 ? -soft[k] : soft[k];
    wrong += sent[k] ? !(soft[k] > 0) : !(soft[k] < 0);
  }
  counts.absLlrSum += sum;
  counts.llrSignErrors += wrong;
}
