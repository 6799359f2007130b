/*
 * Turns a histogram of LLRs into the two panels of the llr figure. HistogramPanel joins
 * neighbouring bins into bars, separately for the bits sent as 0 and as 1; CalibrationPanel sets
 * the measured share of wrong signs beside the ideal curve. LlrPanels returns both without writing
 * anything, and WriteLlrFigure passes them on to the chart writer.
 */
#include "app/commands/figures/LlrFigure.h"

#include <algorithm>
#include <cmath>

#include "channel/ber/LlrCalibration.h"

namespace {

// About this many bars across the histogram's range, whatever its width.
constexpr int kHistogramBars = 120;
constexpr double kIdealStep = 0.05;

// The occupied signed bins, first and last, of either bit; none: {0, -1}.
std::pair<int, int> OccupiedBins(const TLlrHistogram& histogram) {
  // The start values lie outside the range on opposite sides. If no bin holds a count they stay as
  // they are, with last below first, and HistogramPanel takes that as its sign to draw no bars.
  int first = 2 * kLlrBinsPerSide, last = -1;
  for (int bit : {0, 1}) {
    const std::span<const std::uint64_t> counts = histogram.Sent(bit);
    for (int b = 0; b < static_cast<int>(counts.size()); ++b)
      if (counts[static_cast<std::size_t>(b)] > 0) first = std::min(first, b), last = std::max(last, b);
  }
  return {first, last};
}

TChartPanel HistogramPanel(const TLlrHistogram& histogram, const std::string& name) {
  TChartPanel panel{"LLR histograms: " + name, "LLR = ln P(c=1)/P(c=0)", "bits", true, TLegendCorner::Clear, {}};
  const auto [first, last] = OccupiedBins(histogram);
  if (last < first) return panel;
  // Bars of whole histogram bins, aligned on multiples of their width so that 0 is an edge.
  const int group = std::max(1, (last - first + kHistogramBars) / kHistogramBars);
  // Rounds first down to a multiple of group, counted from the bin that starts at 0. The second
  // modulo is needed because % keeps the sign of a negative number: 100 bins below zero with a
  // group of 3, -100 % 3 is -1, which becomes 2, and the bars start 102 below.
  const int start = first - ((first - kLlrBinsPerSide) % group + group) % group;
  for (int bit : {0, 1}) {
    TChartSeries series;
    series.label = "sent " + std::to_string(bit);
    series.markers = false;
    series.style = bit;
    const std::span<const std::uint64_t> counts = histogram.Sent(bit);
    for (int b = start; b <= last; b += group) {
      std::uint64_t sum = 0;
      for (int i = b; i < std::min(b + group, static_cast<int>(counts.size())); ++i)
        sum += counts[static_cast<std::size_t>(i)];
      // The middle of the bar: its lower edge plus half of its width in LLR.
      series.x.push_back(TLlrHistogram::SignedBinLow(b) + group * kLlrBinWidth / 2);
      series.y.push_back(static_cast<double>(sum));
    }
    panel.series.push_back(std::move(series));
  }
  return panel;
}

TChartPanel CalibrationPanel(const TLlrHistogram& histogram, double binWidth, const std::string& name) {
  TChartPanel panel{"Calibration: " + name, "|LLR|", "fraction of bits with the LLR's sign wrong", true,
                    TLegendCorner::Clear,   {}};
  TChartSeries measured;
  measured.label = "measured, 95 % interval";
  measured.line = false;
  double floor = 0.5, reach = 0;
  for (const TCalibrationBin& bin : CalibrationBins(histogram, binWidth)) {
    // Placed at the mean |LLR| of the bits in the bin and not at its middle, since the ideal curve
    // bends and bits are seldom spread evenly over a bin.
    measured.x.push_back(bin.meanMagnitude);
    measured.y.push_back(bin.measured);
    measured.low.push_back(bin.interval.low);
    measured.high.push_back(bin.interval.high);
    // A bin without errors measures 0, which has no place on a log axis; the upper end of its
    // interval stands in for it when the lowest level is sought.
    floor = std::min(floor, bin.measured > 0 ? bin.measured : bin.interval.high);
    reach = std::max(reach, bin.meanMagnitude);
  }
  // The ideal curve down to a decade below the lowest measurement, not to the depths an unerring bin would reach.
  TChartSeries ideal;
  ideal.label = "ideal 1/(1 + e^|LLR|)";
  ideal.markers = false;
  ideal.style = 1;
  // The half step added to the end keeps rounding in the summed x from losing the last point. With
  // a floor of 1e-4 the curve stops below 1e-5, near |LLR| = 11.5.
  for (double x = 0; x <= reach + kIdealStep / 2; x += kIdealStep) {
    const double y = 1 / (1 + std::exp(x));
    if (y < floor / 10) break;
    ideal.x.push_back(x);
    ideal.y.push_back(y);
  }
  panel.series.push_back(std::move(measured));
  panel.series.push_back(std::move(ideal));
  return panel;
}

}  // namespace

std::vector<TChartPanel> LlrPanels(const TLlrHistogram& histogram, double binWidth, const std::string& name) {
  return {HistogramPanel(histogram, name), CalibrationPanel(histogram, binWidth, name)};
}

void WriteLlrFigure(const TLlrHistogram& histogram, double binWidth, const std::string& name, BerOutputFile& file) {
  WriteChart(LlrPanels(histogram, binWidth, name), 760, 420, file);
}
