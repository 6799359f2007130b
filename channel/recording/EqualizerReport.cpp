/*
 * Evaluates finished equaliser taps at a given sigma and jitter, which need not be those of the
 * design. It reads the delay, taps and target and leaves designMse as it was.
 * ConvolutionErrorEnergy serves both residual interference and jitter. The order matters: the
 * noise MSE and correlations reuse noiseGain, and the SNR figures need the summed MSE.
 */
#include "channel/recording/EqualizerReport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// sum_l (w * a)_l^2 - 2 sum_l (w * a)_l want_l + |want|^2 with want_l = half[l - delay]:
// the energy of the convolution's difference from `want`.
double ConvolutionErrorEnergy(const std::vector<double>& w, const TSampledResponse& a, int delay,
                              const std::vector<double>& want) {
  const long taps = static_cast<long>(w.size());
  // The range spans both the convolution and the wanted response, so a wanted sample the
  // convolution never reaches still counts as error. With a.first = -2, 5 values, 3 taps, delay 0
  // and 3 wanted samples it runs from -2 to 4.
  const long first = std::min<long>(a.first, delay);
  const long last = std::max<long>(a.first + static_cast<long>(a.values.size()) - 1 + taps - 1,
                                   delay + static_cast<long>(want.size()) - 1);
  double energy = 0;
  for (long l = first; l <= last; ++l) {
    double f = 0;
    for (long j = 0; j < taps; ++j) f += w[j] * a.At(l - j);
    const long i = l - delay;
    const double wanted = i >= 0 && i < static_cast<long>(want.size()) ? want[i] : 0.0;
    energy += (f - wanted) * (f - wanted);
  }
  return energy;
}

double Decibels(double ratio) { return ratio > 0 ? 10 * std::log10(ratio) : -std::numeric_limits<double>::infinity(); }

// A zero denominator gives +infinity, even for 0 / 0, and Decibels passes that through as
// +infinity.
double Ratio(double numerator, double denominator) {
  return denominator > 0 ? numerator / denominator : std::numeric_limits<double>::infinity();
}

}  // namespace

void FillEqualizerReport(const TSampledResponse& bitResponse, const TSampledResponse& transitionSlope, double sigma,
                         double jitter, TEqualizerDesign& design) {
  const std::vector<double>& w = design.taps;
  design.noiseGain = 0;
  for (double tap : w) design.noiseGain += tap * tap;
  design.noiseEnhancementDb = Decibels(design.noiseGain);

  // The detector input aims at half the target on +-1 data, so g = {1, 1} wants {0.5, 0.5}.
  std::vector<double> halfTarget = design.target.g;
  for (double& gi : halfTarget) gi /= 2;
  design.mseNoise = sigma * sigma * design.noiseGain;
  design.mseIsi = ConvolutionErrorEnergy(w, bitResponse, design.delay, halfTarget);
  // An empty wanted response reads as zero everywhere, which leaves the plain energy of w * q.
  design.mseJitter =
      jitter > 0 ? jitter * jitter / 2 * ConvolutionErrorEnergy(w, transitionSlope, design.delay, {}) : 0;
  design.mse = design.mseNoise + design.mseIsi + design.mseJitter;

  design.snrLossDb = Decibels(Ratio(design.mse, sigma * sigma));
  design.snrDetEffDb = Decibels(Ratio(design.target.SignalPower(), design.mse));

  for (std::size_t lag = 0; lag < design.noiseCorrelation.size(); ++lag) {
    double sum = 0;
    // Lags beyond the last tap sum nothing and give 0. For w = {1, -1} lag 1 gives -1 / 2 = -0.5.
    for (std::size_t j = 0; j + lag < w.size(); ++j) sum += w[j] * w[j + lag];
    design.noiseCorrelation[lag] = design.noiseGain > 0 ? sum / design.noiseGain : 0.0;
  }
}
