/*
 * Adds up the autocorrelations of the taps, of the residual interference and, with jitter, of the
 * filtered transition slope, each scaled by its variance. Sequences carry the index of their first
 * value so that response and target line up before they are subtracted; the autocorrelation then
 * needs only the values. WhitenedAutocorrelation works on the resulting lags and returns fewer of
 * them.
 */
#include "channel/prediction/DisturbanceAutocorrelation.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A sequence on the integers: values[i] belongs to index first + i.
struct TSequence {
  long first = 0;
  std::vector<double> values;
};

// The taps count from index 0, so the result starts where a does.
TSequence Convolve(const std::vector<double>& w, const TSampledResponse& a) {
  TSequence out{a.first, std::vector<double>(w.size() + a.values.size() - 1, 0.0)};
  for (std::size_t j = 0; j < w.size(); ++j)
    for (std::size_t i = 0; i < a.values.size(); ++i) out.values[i + j] += w[j] * a.values[i];
  return out;
}

// h = w * p - g/2 at the delay, on the union of both supports.
TSequence ResidualInterference(const TEqualizerDesign& design, const TSampledResponse& p) {
  const TSequence f = Convolve(design.taps, p);
  const long targetLast = design.delay + design.target.Memory();
  // With f on -2 ... 4, delay 3 and memory 2, the union is -2 ... 5: 8 values, with g[0] taken off
  // at position 5.
  const long first = std::min<long>(f.first, design.delay);
  const long last = std::max<long>(f.first + static_cast<long>(f.values.size()) - 1, targetLast);
  TSequence h{first, std::vector<double>(static_cast<std::size_t>(last - first + 1), 0.0)};
  for (std::size_t i = 0; i < f.values.size(); ++i) h.values[f.first - first + static_cast<long>(i)] = f.values[i];
  for (int i = 0; i <= design.target.Memory(); ++i) h.values[design.delay - first + i] -= design.target.g[i] / 2;
  return h;
}

// scale sum_n a_n a_{n+l}, added into r at every lag.
void AddAutocorrelation(const std::vector<double>& a, double scale, std::vector<double>& r) {
  // Lags at or past a's length add nothing and keep what r already holds.
  for (std::size_t lag = 0; lag < r.size() && lag < a.size(); ++lag) {
    double sum = 0;
    for (std::size_t n = 0; n + lag < a.size(); ++n) sum += a[n] * a[n + lag];
    r[lag] += scale * sum;
  }
}

}  // namespace

std::vector<double> DisturbanceAutocorrelation(const TEqualizerSettings& settings, const TEqualizerDesign& design,
                                               int lags) {
  if (lags < 1) throw std::invalid_argument("the disturbance's autocorrelation needs lag 0");
  std::vector<double> r(static_cast<std::size_t>(lags), 0.0);
  AddAutocorrelation(design.taps, DesignNoiseVariance(settings), r);
  AddAutocorrelation(ResidualInterference(design, SampledBitResponse(settings.channel)).values, 1, r);
  // Random data have a transition at half the bit positions, which halves the jitter's variance.
  if (settings.jitter > 0)
    AddAutocorrelation(Convolve(design.taps, SampledTransitionSlope(settings.channel)).values,
                       settings.jitter * settings.jitter / 2, r);
  return r;
}

// Counts the joint support of response and target, so zeros at its ends count too.
int DisturbanceSpan(const TEqualizerSettings& settings, const TEqualizerDesign& design) {
  return static_cast<int>(ResidualInterference(design, SampledBitResponse(settings.channel)).values.size());
}

std::vector<double> WhitenedAutocorrelation(const std::vector<double>& disturbance,
                                            const std::vector<double>& coefficients) {
  const std::size_t order = coefficients.size();
  if (disturbance.size() <= order) throw std::invalid_argument("the whitened correlation needs order + 1 lags");
  // The prediction-error filter f = (1, -p_1, ..., -p_L): R_w(l) = sum_a sum_b f_a f_b R_e(l + a - b).
  std::vector<double> f{1};
  for (double p : coefficients) f.push_back(-p);
  // An autocorrelation is even, so negative lags read their mirror image.
  const auto at = [&](long lag) { return disturbance[static_cast<std::size_t>(std::labs(lag))]; };
  // The sums reach order lags beyond the one computed, so that many are lost at the end: 17 lags
  // and order 4 leave 13, the last reading up to 12 + 4 = 16. With R_e = (1, 0.5) and one
  // coefficient 0.5, the single result is 1 - 0.5 + 0.25 = 0.75.
  std::vector<double> whitened(disturbance.size() - order, 0.0);
  for (std::size_t lag = 0; lag < whitened.size(); ++lag)
    for (std::size_t a = 0; a <= order; ++a)
      for (std::size_t b = 0; b <= order; ++b)
        whitened[lag] += f[a] * f[b] * at(static_cast<long>(lag + a) - static_cast<long>(b));
  return whitened;
}
