/*
 * Checks how well LLR magnitudes predict errors: histogram bins are merged into wider ones, and
 * each gets its measured error rate, its ideal rate and a 95 % interval from ClopperPearson95.
 */
#include "channel/ber/LlrCalibration.h"

#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <limits>
#include <stdexcept>

TBinomialInterval ClopperPearson95(std::uint64_t k, std::uint64_t n) {
  if (n == 0 || k > n) throw std::invalid_argument("an interval needs 0 <= k <= n and n > 0");
  constexpr double kTail = 0.025;
  const auto successes = static_cast<double>(k), failures = static_cast<double>(n - k);
  // The ends are set directly where a beta parameter would be 0. For k = 0, n = 10 the interval is
  // 0 to about 0.31.
  const double low = k == 0 ? 0 : boost::math::ibeta_inv(successes, failures + 1, kTail);
  const double high = k == n ? 1 : boost::math::ibeta_inv(successes + 1, failures, 1 - kTail);
  return {low, high};
}

std::vector<TCalibrationBin> CalibrationBins(const TLlrHistogram& histogram, double width) {
  const double fineBins = width / kLlrBinWidth;
  // The negated range test also rejects NaN, and it comes before the cast to size_t.
  if (!(fineBins >= 1 && fineBins <= kLlrBinsPerSide) || fineBins != std::floor(fineBins))
    throw std::invalid_argument("a calibration bin is a whole number of histogram bins wide");
  const auto group = static_cast<std::size_t>(fineBins);
  const std::span<const TLlrMagnitudeBin> magnitudes = histogram.Magnitudes();
  std::vector<TCalibrationBin> bins;
  for (std::size_t first = 0; first < magnitudes.size(); first += group) {
    TLlrMagnitudeBin sum;
    // The last group may be shorter: 10 fine bins in groups of 4 give 4, 4 and 2.
    const std::size_t end = std::min(magnitudes.size(), first + group);
    for (std::size_t b = first; b < end; ++b) sum += magnitudes[b];
    // Empty bins are left out, which avoids dividing by zero and the throw for n = 0; the result
    // can therefore have gaps.
    if (sum.bits == 0) continue;
    TCalibrationBin bin;
    bin.low = static_cast<double>(first) * kLlrBinWidth;
    bin.high =
        end == magnitudes.size() ? std::numeric_limits<double>::infinity() : static_cast<double>(end) * kLlrBinWidth;
    bin.bits = sum.bits;
    bin.signErrors = sum.signErrors;
    const auto bits = static_cast<double>(sum.bits);
    bin.meanMagnitude = sum.magnitudeSum / bits;
    bin.measured = static_cast<double>(sum.signErrors) / bits;
    bin.ideal = sum.idealErrorSum / bits;
    bin.interval = ClopperPearson95(sum.signErrors, sum.bits);
    bins.push_back(bin);
  }
  return bins;
}
