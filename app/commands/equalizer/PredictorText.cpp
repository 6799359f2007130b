/*
 * Turns computed detector and predictor figures into "name: value" lines. Both public functions
 * build their text by joining Line results, so the order of the terms is the order of the output.
 */
#include "app/commands/equalizer/PredictorText.h"

#include <span>

#include "app/text/NumberText.h"

namespace {

std::string NumberList(std::span<const double> values) {
  std::string text;
  // The separator is chosen by whether text is still empty, so one value gets no comma and an
  // empty list gives an empty string.
  for (const double value : values) text += (text.empty() ? "" : ", ") + ShortestDecimal(value);
  return text;
}

std::string Line(std::string_view name, const std::string& value) { return std::string(name) + ": " + value + "\n"; }

}  // namespace

std::string TargetFiguresText(const TDetectorFigures& figures) {
  return Line("d2min", ShortestDecimal(figures.distanceSquared)) +
         Line("snr_event_db", ShortestDecimal(figures.eventSnrDb));
}

// order must be at least 0 and below the length of report.disturbance: first(order + 1) takes lags
// 0 to order, so order 2 prints three values, and span does not promise to check the range.
std::string PredictorText(const TPredictorReport& report, int order) {
  const std::vector<double>& p = report.predictor.coefficients;
  return Line("predictor_order", std::to_string(order)) +
         Line("disturbance_autocorrelation",
              NumberList(std::span(report.disturbance).first(static_cast<std::size_t>(order) + 1))) +
         Line("predictor", p.empty() ? "none" : NumberList(p)) +
         Line("prediction_error_variance", ShortestDecimal(report.predictor.errorVariance)) +
         Line("prediction_gain_db", ShortestDecimal(report.predictionGainDb)) +
         Line("event_gain_db", ShortestDecimal(report.eventGainDb)) +
         Line("combined_target", report.combined.name + " G = " + NumberList(report.combined.g)) +
         Line("combined_d2min", ShortestDecimal(report.predictive.distanceSquared)) +
         Line("combined_snr_event_db", ShortestDecimal(report.predictive.eventSnrDb)) +
         Line("channel_d2min", ShortestDecimal(report.channelBound.distanceSquared)) +
         Line("channel_bound_snr_db", ShortestDecimal(report.channelBound.snrDb));
}
