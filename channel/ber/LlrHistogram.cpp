/*
 * Sorts LLRs into two sets of fixed-width bins, one by signed value and sent bit, one by magnitude
 * with the sums a calibration check needs. Add puts each LLR into one bin of both sets, and +=
 * merges histograms bin by bin, relying on the bin counts the constructor fixes.
 */
#include "channel/ber/LlrHistogram.h"

#include <cmath>
#include <stdexcept>

namespace {

// The bin of a value from 0 on, the last taking everything beyond (and NaN).
int ClampedBin(double offset, int bins) {
  const double bin = std::floor(offset / kLlrBinWidth);
  // The negated test also catches NaN and +infinity while still in double, since casting either to
  // int is undefined.
  if (!(bin < bins)) return bins - 1;
  return bin < 0 ? 0 : static_cast<int>(bin);
}

}  // namespace

TLlrMagnitudeBin& TLlrMagnitudeBin::operator+=(const TLlrMagnitudeBin& other) {
  bits += other.bits;
  signErrors += other.signErrors;
  magnitudeSum += other.magnitudeSum;
  idealErrorSum += other.idealErrorSum;
  return *this;
}

TLlrHistogram::TLlrHistogram()
    : sent_{std::vector<std::uint64_t>(2 * kLlrBinsPerSide), std::vector<std::uint64_t>(2 * kLlrBinsPerSide)},
      magnitudes_(kLlrBinsPerSide) {}

// Adding the reach makes the offset start at 0: an LLR of 0 gives 256 / 0.125 = bin 2048, the
// first of the upper half.
int TLlrHistogram::SignedBin(double llr) { return ClampedBin(llr + kLlrReach, 2 * kLlrBinsPerSide); }

int TLlrHistogram::MagnitudeBin(double magnitude) { return ClampedBin(magnitude, kLlrBinsPerSide); }

void TLlrHistogram::Add(std::span<const std::uint8_t> sent, std::span<const double> llr) {
  if (sent.size() != llr.size()) throw std::invalid_argument("one LLR a sent bit");
  for (std::size_t k = 0; k < sent.size(); ++k) {
    const double value = llr[k], magnitude = std::fabs(value);
    ++sent_[sent[k] != 0][static_cast<std::size_t>(SignedBin(value))];
    TLlrMagnitudeBin& bin = magnitudes_[static_cast<std::size_t>(MagnitudeBin(magnitude))];
    ++bin.bits;
    bin.signErrors += sent[k] ? !(value > 0) : !(value < 0);
    bin.magnitudeSum += magnitude;
    bin.idealErrorSum += 1 / (1 + std::exp(magnitude));
  }
}

TLlrHistogram& TLlrHistogram::operator+=(const TLlrHistogram& other) {
  for (int bit = 0; bit < 2; ++bit)
    for (std::size_t b = 0; b < sent_[bit].size(); ++b) sent_[bit][b] += other.sent_[bit][b];
  for (std::size_t b = 0; b < magnitudes_.size(); ++b) magnitudes_[b] += other.magnitudes_[b];
  return *this;
}
