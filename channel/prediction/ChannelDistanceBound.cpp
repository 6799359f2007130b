/*
 * Searches the error patterns for the least squared distance between two read-backs, then converts
 * it to the SNR at which that distance meets kBoundErrorRate. The response's autocorrelation is
 * computed once, so each pattern costs only a double sum over its own bits. Bisection on the
 * Gaussian tail supplies the argument that ties distance to noise.
 */
#include "channel/prediction/ChannelDistanceBound.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "channel/prediction/ErrorPatterns.h"
#include "channel/targets/GaussianTail.h"

namespace {

// R_p(l) = sum_m p_m p_{m+l}, l = 0 ... lags - 1.
std::vector<double> ResponseAutocorrelation(const TSampledResponse& p, int lags) {
  std::vector<double> r(static_cast<std::size_t>(lags), 0.0);
  for (std::size_t lag = 0; lag < r.size(); ++lag)
    for (std::size_t m = 0; m + lag < p.values.size(); ++m) r[lag] += p.values[m] * p.values[m + lag];
  return r;
}

}  // namespace

TChannelDistanceBound FindChannelDistanceBound(const TRecordingChannel& channel, int bits) {
  if (bits < 1) throw std::invalid_argument("the channel's distance needs patterns of at least one bit");
  const std::vector<double> r = ResponseAutocorrelation(SampledBitResponse(channel), bits);
  // |2 p * eps|^2 = 4 sum_i sum_j eps_i eps_j R_p(i - j)
  double least = std::numeric_limits<double>::infinity();
  ForEachErrorPattern(bits, [&](const std::vector<int>& eps) {
    // For eps = (1, -1) the sum is 2 r[0] - 2 r[1], a squared distance of 8 (r[0] - r[1]).
    double sum = 0;
    for (std::size_t i = 0; i < eps.size(); ++i)
      for (std::size_t j = 0; j < eps.size(); ++j) sum += eps[i] * eps[j] * r[i > j ? i - j : j - i];
    least = std::min(least, 4 * sum);
  });
  const double x = GaussianTailInverse(kBoundErrorRate);
  // d / (2 sigma) = x, SNR_p = 10 log10(1 / sigma^2).
  return {least, 10 * std::log10(4 * x * x / least)};
}

double GaussianTailInverse(double probability) {
  // Negated so that a NaN is rejected too.
  if (!(probability > 0 && probability < 0.5)) throw std::invalid_argument("Q^-1 needs a probability in (0, 1/2)");
  double low = 0, high = 40;  // Q(40) is far below any double's reach
  // Q falls as x grows, so a tail still above the probability raises low.
  for (int step = 0; step < 200 && high - low > 1e-15 * high; ++step) {
    const double middle = (low + high) / 2;
    (GaussianTail(middle) > probability ? low : high) = middle;
  }
  return (low + high) / 2;
}
