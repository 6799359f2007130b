/*
 * Compares a detector on the design's own target with one whose target has a noise predictor
 * folded in. The disturbance's autocorrelation is computed once and feeds the predictor, its
 * whitened form and the plain figures. The predictive figures need both the combined target and
 * the whitened autocorrelation, and FiguresOf cannot notice a target paired with the wrong one.
 */
#include "channel/prediction/PredictorReport.h"

#include <cmath>
#include <string>

#include "channel/prediction/DisturbanceAutocorrelation.h"
#include "channel/prediction/EventFigure.h"
#include "channel/targets/TargetDistance.h"

namespace {

// Enough lags for the event figure on G: bits + m + L, and L more for R_w.
int ReportLags(const TEqualizerDesign& design, int order) {
  // With Memory() 2 and order 2 this asks for 8 + 2 + 4 + 1 = 15 lags.
  return kEventPatternBits + design.target.Memory() + 2 * order + 1;
}

TDetectorFigures FiguresOf(const TPartialResponseTarget& target, const std::vector<double>& autocorrelation) {
  TDetectorFigures figures;
  figures.distanceSquared = FindTargetMinimumDistance(target, kDistancePatternBits).distanceSquared;
  figures.eventFigure = LeastEventFigure(target.g, autocorrelation);
  figures.eventSnrDb = EventSnrDb(figures.eventFigure);
  return figures;
}

}  // namespace

TPredictorReport ReportPredictor(const TEqualizerSettings& settings, const TEqualizerDesign& design, int order) {
  TPredictorReport report;
  // Checked before DesignNoisePredictor does so itself, because ReportLags already uses the order
  // to size the autocorrelation.
  if (order < 0 || order > kMaxPredictorOrder)
    throw std::invalid_argument("the predictor order must be 0 ... " + std::to_string(kMaxPredictorOrder));
  report.disturbance = DisturbanceAutocorrelation(settings, design, ReportLags(design, order));
  report.predictor = DesignNoisePredictor(report.disturbance, order);
  report.whitened = WhitenedAutocorrelation(report.disturbance, report.predictor.coefficients);
  report.predictionGainDb = 10 * std::log10(report.disturbance[0] / report.predictor.errorVariance);
  report.combined = CombinedTarget(design.target, report.predictor.coefficients);
  report.plain = FiguresOf(design.target, report.disturbance);
  report.predictive = FiguresOf(report.combined, report.whitened);
  // Equals the difference of the two eventSnrDb values, as the division by 4 cancels.
  report.eventGainDb = 10 * std::log10(report.predictive.eventFigure / report.plain.eventFigure);
  report.channelBound = FindChannelDistanceBound(settings.channel);
  return report;
}

// Order 0 asks for no extra lags, since nothing is whitened here.
TDetectorFigures ReportTarget(const TEqualizerSettings& settings, const TEqualizerDesign& design) {
  return FiguresOf(design.target, DisturbanceAutocorrelation(settings, design, ReportLags(design, 0)));
}
