/*
 * Draws the equaliser's figure from its settings and its finished design. Each panel function
 * samples the bit response again from settings.channel, so the panels share no state and could be
 * built in any order. Convolve joins the taps to those samples; its result is drawn in time by
 * EqualisedPanel and, through MagnitudeDb, in frequency by FrequencyPanel. WriteEqualizerPlot puts
 * the panels in their order on the page, adds the predictor's if there is one, and hands them to
 * WriteChart.
 */
#include "app/commands/figures/EqualizerPlot.h"

#include <cmath>
#include <complex>

#include "app/commands/cli/DensityOptions.h"
#include "app/commands/figures/Chart.h"
#include "app/commands/figures/DisturbanceSpectrumPanel.h"
#include "app/text/NumberText.h"

namespace {

constexpr double kWidth = 760, kPanelHeight = 340;
// The number of steps, not of points: the loop in FrequencyPanel includes both ends and so draws
// 257.
constexpr int kFrequencies = 256;

// The span of samples worth showing: where |p_m| is above 0.2 % of its largest.
std::pair<long, long> VisibleSpan(const TSampledResponse& p) {
  double largest = 0;
  for (const double v : p.values) largest = std::max(largest, std::fabs(v));
  // The two bounds start at the opposite ends and close in on the samples that pass. With p.first
  // = -3 and 7 values they start as first = 3 and last = -3. If every value is 0, no sample passes
  // the strict comparison and the span comes back reversed.
  long first = p.first + static_cast<long>(p.values.size()) - 1, last = p.first;
  for (std::size_t i = 0; i < p.values.size(); ++i)
    if (std::fabs(p.values[i]) > 0.002 * largest) {
      first = std::min(first, p.first + static_cast<long>(i));
      last = std::max(last, p.first + static_cast<long>(i));
    }
  return {first, last};
}

TChartPanel BitResponsePanel(const TEqualizerSettings& settings) {
  const TSampledResponse p = SampledBitResponse(settings.channel);
  const auto [first, last] = VisibleSpan(p);
  TChartSeries curve{"p(t) = [s(t) - s(t - T)] / 2", {}, {}, {}, {}, true, false, false, false, 0};
  // One bit of margin on either side of the visible samples, at 20 points a bit, so that the
  // curve's tails show beyond the outermost markers.
  for (double t = first - 1; t <= last + 1; t += 0.05) {
    curve.x.push_back(t);
    curve.y.push_back((TransitionResponse(settings.channel, t + settings.channel.phase) -
                       TransitionResponse(settings.channel, t - 1 + settings.channel.phase)) /
                      2);
  }
  TChartSeries samples{"samples p_m", {}, {}, {}, {}, false, false, true, true, 1};
  for (long m = first; m <= last; ++m) samples.x.push_back(static_cast<double>(m)), samples.y.push_back(p.At(m));
  return {"Bit response: " + std::string(ShapeName(settings.channel.shape)) + ", Ds " +
              ShortestDecimal(settings.channel.density),
          "t / T",
          "p(t)",
          false,
          TLegendCorner::TopRight,
          {curve, samples}};
}

// The full convolution, w.size() + p.values.size() - 1 long: 15 taps and 21 samples give 35
// values. Neither input should be empty, as the length is computed in unsigned arithmetic. The
// result carries no time axis of its own; the callers bring p.first along for it.
std::vector<double> Convolve(const std::vector<double>& w, const TSampledResponse& p) {
  std::vector<double> f(w.size() + p.values.size() - 1, 0.0);
  for (std::size_t j = 0; j < w.size(); ++j)
    for (std::size_t i = 0; i < p.values.size(); ++i) f[i + j] += w[j] * p.values[i];
  return f;
}

TChartPanel EqualisedPanel(const TEqualizerSettings& settings, const TEqualizerDesign& design,
                           const std::string& targetName) {
  const TSampledResponse p = SampledBitResponse(settings.channel);
  const std::vector<double> f = Convolve(design.taps, p);  // f[i] belongs to l = p.first + i
  const int memory = design.target.Memory();
  TChartSeries equalised{"equalised f = w * p", {}, {}, {}, {}, false, false, true, true, 0};
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Moves the index to the detector's time axis. With p.first = -10 and a delay of 7, f[17]
    // falls at k = 0, where the target's first coefficient is drawn.
    const long k = p.first + static_cast<long>(i) - design.delay;
    // Eight samples of residue on either side of the target are enough to judge the fit; the rest
    // of the tails is left out.
    if (k >= -8 && k <= memory + 8) equalised.x.push_back(static_cast<double>(k)), equalised.y.push_back(f[i]);
  }
  TChartSeries wanted{"target g/2 (" + targetName + ")", {}, {}, {}, {}, true, true, false, true, 1};
  // Halved because the bit response is half the difference of two transitions, so f has to be
  // compared with g/2 and not with g.
  for (int i = 0; i <= memory; ++i) wanted.x.push_back(i), wanted.y.push_back(design.target.g[i] / 2);
  return {"Equalised response against the target (delay " + std::to_string(design.delay) + ")",
          "k (detector samples after the delay)",
          "response",
          false,
          TLegendCorner::TopRight,
          {equalised, wanted}};
}

// The Fourier sum of h at one frequency in cycles per bit, as a level in dB. A shift of `first`
// turns the phase alone and leaves the result as it is. For h = {1, -1} the sum is 2 at f = 0.5,
// about 6 dB, and 0 at f = 0.
double MagnitudeDb(const std::vector<double>& h, long first, double frequency) {
  std::complex<double> sum = 0;
  for (std::size_t i = 0; i < h.size(); ++i)
    sum += h[i] * std::polar(1.0, -2 * M_PI * frequency * static_cast<double>(first + static_cast<long>(i)));
  // The lower bound keeps log10 away from 0, where it would give minus infinity; an exact null
  // comes out as -240 dB.
  return 20 * std::log10(std::max(std::abs(sum), 1e-12));
}

TChartPanel FrequencyPanel(const TEqualizerSettings& settings, const TEqualizerDesign& design) {
  const TSampledResponse p = SampledBitResponse(settings.channel);
  const std::vector<double> f = Convolve(design.taps, p);
  std::vector<double> halfG;
  for (const double g : design.target.g) halfG.push_back(g / 2);
  TChartSeries equaliser{"equaliser |W|", {}, {}, {}, {}, true, false, false, false, 0};
  TChartSeries channel{"channel |P|", {}, {}, {}, {}, true, true, false, false, 2};
  TChartSeries product{"equalised |WP|", {}, {}, {}, {}, true, false, false, false, 3};
  TChartSeries target{"target |G|/2", {}, {}, {}, {}, true, true, false, false, 1};
  for (int n = 0; n <= kFrequencies; ++n) {
    // Runs from 0 to 0.5 inclusive in steps of 1/512; 0.5 cycles per bit is the 1/(2T) at which
    // the axis ends.
    const double frequency = 0.5 * n / kFrequencies;
    equaliser.x.push_back(frequency), equaliser.y.push_back(MagnitudeDb(design.taps, 0, frequency));
    channel.x.push_back(frequency), channel.y.push_back(MagnitudeDb(p.values, p.first, frequency));
    product.x.push_back(frequency), product.y.push_back(MagnitudeDb(f, p.first, frequency));
    target.x.push_back(frequency), target.y.push_back(MagnitudeDb(halfG, 0, frequency));
  }
  // Nulls of the target would stretch the axis to -240 dB: the axis stops 60 dB below the highest curve.
  double highest = -1e9;
  for (const TChartSeries* s : {&equaliser, &channel, &product, &target})
    for (const double y : s->y) highest = std::max(highest, y);
  // A second pass, since `highest` is known after all four curves have been scanned. It changes
  // the series in place and has to come before they are copied into the panel below.
  for (TChartSeries* s : {&equaliser, &channel, &product, &target})
    for (double& y : s->y) y = std::max(y, highest - 60);
  return {"Frequency responses",     "frequency f T (cycles per bit)",     "magnitude (dB)", false,
          TLegendCorner::BottomLeft, {equaliser, channel, product, target}};
}

}  // namespace

void WriteEqualizerPlot(const TEqualizerSettings& settings, const TEqualizerDesign& design,
                        const std::string& targetName, BerOutputFile& file, const TNoisePredictor* predictor) {
  std::vector<TChartPanel> panels{BitResponsePanel(settings), EqualisedPanel(settings, design, targetName),
                                  FrequencyPanel(settings, design)};
  // A null predictor means that the design has no whitening to show, and the figure stays at three
  // panels.
  if (predictor) panels.push_back(DisturbanceSpectrumPanel(settings, design, *predictor));
  WriteChart(panels, kWidth, kPanelHeight, file);
}
