#include "app/commands/figures/DisturbanceSpectrumPanel.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

#include "channel/prediction/DisturbanceAutocorrelation.h"

namespace {

constexpr int kFrequencies = 256;

// R_e(0) + 2 sum_{l >= 1} R_e(l) cos(2 pi f l): the whole span of R_e, so nothing is cut.
double Spectrum(const std::vector<double>& r, double frequency) {
  double sum = r[0];
  for (std::size_t lag = 1; lag < r.size(); ++lag) sum += 2 * r[lag] * std::cos(2 * M_PI * frequency * lag);
  return sum;
}

// |1 - sum_i p_i e^{-i 2 pi f i}|^2
double ErrorFilterPower(const std::vector<double>& p, double frequency) {
  std::complex<double> sum = 1;
  for (std::size_t i = 0; i < p.size(); ++i) sum -= p[i] * std::polar(1.0, -2 * M_PI * frequency * (i + 1.0));
  return std::norm(sum);
}

double Decibels(double power) { return 10 * std::log10(std::max(power, 1e-300)); }

// Four significant digits: a legend's number.
std::string Short(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// A plain line, no markers.
TChartSeries Curve(const std::string& label, int style) {
  TChartSeries series;
  series.label = label;
  series.markers = false;
  series.style = style;
  return series;
}

}  // namespace

TChartPanel DisturbanceSpectrumPanel(const TEqualizerSettings& settings, const TEqualizerDesign& design,
                                     const TNoisePredictor& predictor) {
  const std::vector<double> r = DisturbanceAutocorrelation(settings, design, DisturbanceSpan(settings, design));
  TChartSeries before = Curve("disturbance S_e, variance " + Short(r[0]), 0);
  TChartSeries after = Curve(
      "after 1 - P (order " + std::to_string(predictor.Order()) + "), variance " + Short(predictor.errorVariance), 3);
  for (int n = 0; n <= kFrequencies; ++n) {
    const double frequency = 0.5 * n / kFrequencies;
    const double power = Spectrum(r, frequency);
    before.x.push_back(frequency), before.y.push_back(Decibels(power));
    after.x.push_back(frequency),
        after.y.push_back(Decibels(power * ErrorFilterPower(predictor.coefficients, frequency)));
  }
  // Spectral nulls would stretch the axis without end: it stops 60 dB below the highest curve.
  double highest = -1e300;
  for (const TChartSeries* s : {&before, &after})
    for (const double y : s->y) highest = std::max(highest, y);
  for (TChartSeries* s : {&before, &after})
    for (double& y : s->y) y = std::max(y, highest - 60);
  return {"Disturbance at the detector's input, before and after whitening",
          "frequency f T (cycles per bit)",
          "power spectral density (dB)",
          false,
          TLegendCorner::BottomLeft,
          {before, after}};
}
