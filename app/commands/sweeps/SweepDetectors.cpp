/*
 * Tries a sweep's detectors before it starts and computes the detector figures for a point's row.
 * The check builds points as the sweep does and turns a detector's std::invalid_argument into a
 * message. The figures come in two steps: those of the design before the point runs, and the mean
 * |LLR| once its counts exist.
 */
#include "app/commands/sweeps/SweepDetectors.h"

#include <cmath>
#include <stdexcept>

#include "app/commands/sweeps/SweepPoints.h"
#include "channel/prediction/PredictorReport.h"
#include "messages/MessageText.h"

std::string CheckSweepDetectors(const BerRequest& ber, const TDensityBerRequest& density) {
  if (!density.channel || density.detectors.empty()) return {};
  for (const TSweepPoint& point : DensityTargetPairsOf(density)) {
    // Pairs come with density outermost, so the first pair of another density ends the check after
    // each target and detector has been tried once.
    if (point.recording->densityMilli != density.channel->fromMilli) break;
    TSweepPoint first = point;
    first.snrMilliDb = SnrPointsMilliDb(ber.snr).front();
    try {
      CheckPointDetector(PointSettings(ber, density, first));
    } catch (const std::invalid_argument& e) {
      return "--detector " + QuotedForMessage(point.detector->Text()) + " cannot run on target " +
             QuotedForMessage(point.target->name) + ": " + e.what();
    }
  }
  return {};
}

bool IsSoftDetector(const TDetectorChoice& detector) { return detector.row == "bcjr"; }

// The settings must hold a recording channel, which is dereferenced unchecked.
TDetectorColumns DetectorColumnsOf(const TPointSettings& settings) {
  const TEqualizerSettings& equalizer = *settings.recording;
  const TEqualizerDesign design = DesignPointEqualizer(settings);
  TDetectorColumns columns;
  columns.soft = IsSoftDetector(settings.detector);
  // A detector without an order takes its error variance from the equaliser's mse and returns
  // early, leaving the predictor's order and gain at their defaults.
  if (!DetectorNamed(settings.detector.row).takesOrder) {
    const TDetectorFigures plain = ReportTarget(equalizer, design);
    columns.sigmaW2 = design.mse;
    columns.d2min = plain.distanceSquared;
    columns.snrEventDb = plain.eventSnrDb;
    return columns;
  }
  const TPredictorReport report = ReportPredictor(equalizer, design, settings.detector.predictorOrder);
  columns.predictorOrder = settings.detector.predictorOrder;
  columns.sigmaW2 = report.predictor.errorVariance;
  columns.predictionGainDb = report.predictionGainDb;
  columns.d2min = report.predictive.distanceSquared;
  columns.snrEventDb = report.predictive.eventSnrDb;
  return columns;
}

void SetSoftColumns(TDetectorColumns& columns, const TPointCounts& counts) {
  // The test on bits avoids a division by zero; a sum of 50 over 10 bits gives 5.
  if (columns.soft && counts.bits > 0) columns.meanAbsLlr = counts.absLlrSum / static_cast<double>(counts.bits);
}
