/*
 * Turns result rows into labelled curves and draws curves as a chart of one panel. BerCurves and
 * RequiredSnrCurves both yield TPlotCurve lists, and the two writers pass such lists through
 * Series to WriteChart. The writers differ in the y axis, decades for BER and linear for the SNR,
 * and in the legend's corner when curves are told apart by order.
 */
#include "app/commands/figures/DensityPlot.h"

#include <algorithm>

#include "app/text/NumberText.h"
#include "channel/recording/TransitionShapes.h"

namespace {

constexpr double kWidth = 760, kHeight = 520;

std::vector<TChartSeries> Series(const std::vector<TPlotCurve>& curves, TCurvesApart apart) {
  std::vector<TChartSeries> series;
  for (const TPlotCurve& curve : curves) {
    TChartSeries one;
    one.label = curve.label;
    one.x = curve.x, one.y = curve.y, one.low = curve.low, one.high = curve.high;
    one.style = static_cast<int>(series.size());
    // A look takes precedence over the style set above.
    if (apart == TCurvesApart::EveryLook) one.look = CurveLook(series.size());
    series.push_back(std::move(one));
  }
  return series;
}

TLegendCorner Legend(TCurvesApart apart, TLegendCorner corner) {
  return apart == TCurvesApart::EveryLook ? TLegendCorner::Clear : corner;
}

}  // namespace

// Every row must have its recording place set. A curve is a run of neighbouring rows with the same
// label, so the rows have to come grouped: a label that returns after another one opens a second
// curve.
std::vector<TPlotCurve> BerCurves(const std::vector<TSweepRow>& rows) {
  std::vector<TPlotCurve> curves;
  std::string current;
  for (const TSweepRow& row : rows) {
    const TRecordingPlace& place = *row.recording;
    const std::string label = std::string(ShapeName(place.shape)) + " Ds " + MilliDbText(place.densityMilli) + ", " +
                              place.target + ", " + std::to_string(place.taps) + " taps";
    if (curves.empty() || label != current) curves.push_back({label, {}, {}, {}, {}});
    current = label;
    const TDensityBerColumns columns = DeriveDensityBerColumns(row);
    TPlotCurve& curve = curves.back();
    curve.x.push_back(static_cast<double>(row.snrMilliDb) / 1000.0);
    curve.y.push_back(columns.ber);
    curve.low.push_back(columns.berLow);
    curve.high.push_back(columns.berHigh);
  }
  return curves;
}

std::vector<TPlotCurve> RequiredSnrCurves(const std::vector<TDensityFindRow>& rows) {
  std::vector<TPlotCurve> curves;
  for (const TDensityFindRow& row : rows) {
    if (!Found(row)) continue;  // its SNR is unknown
    // The search covers all curves so far, so the targets' rows may be interleaved. A target with
    // no row found gets no curve.
    auto curve =
        std::find_if(curves.begin(), curves.end(), [&](const TPlotCurve& c) { return c.label == row.place.target; });
    if (curve == curves.end()) curve = curves.insert(curves.end(), TPlotCurve{row.place.target, {}, {}, {}, {}});
    curve->x.push_back(static_cast<double>(row.place.densityMilli) / 1000.0);
    curve->y.push_back(row.snrDb);
    curve->low.push_back(row.snrLowDb);
    curve->high.push_back(row.snrHighDb);
  }
  return curves;
}

TSeriesLook CurveLook(std::size_t index) {
  // Sixteen is a multiple of four, so for a given colour the marker moves by one each round while
  // the dash repeats every three rounds; the pair returns only after 12 rounds, or 192 curves.
  // Curve 1 has colour 1, marker 1, dash 0; curve 17 has colour 1, marker 2, dash 1.
  const int i = static_cast<int>(index), round = i / kLookColours;
  return {i % kLookColours, (i + round) % kLookMarkers, round % kLookDashes};
}

std::string DensityAxisLabel(TTransitionShape shape) { return std::string(ShapeRow(shape).densityAxis); }

void WriteBerCurvesPlot(const std::vector<TPlotCurve>& curves, const std::string& title, const std::string& xLabel,
                        const std::string& yLabel, BerOutputFile& file, TCurvesApart apart) {
  TChartPanel panel{title, xLabel, yLabel, true, Legend(apart, TLegendCorner::BottomLeft), Series(curves, apart)};
  WriteChart({panel}, kWidth, kHeight, file);
}

void WriteRequiredSnrPlot(const std::vector<TPlotCurve>& curves, const std::string& title, const std::string& xLabel,
                          const std::string& yLabel, BerOutputFile& file, TCurvesApart apart) {
  TChartPanel panel{title, xLabel, yLabel, false, Legend(apart, TLegendCorner::TopLeft), Series(curves, apart)};
  WriteChart({panel}, kWidth, kHeight, file);
}
