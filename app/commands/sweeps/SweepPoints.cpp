/*
 * Lists the points of a sweep, turns each into settings for the point runner and runs it into a
 * row. RunSweep builds the list once and hands the loop a step that runs the point at an index.
 * The order of the list is the order of the table's rows, which is what lets a resumed sweep skip
 * its finished points by index alone. The stop flag is passed down to the runner and looked at
 * again after each point, so that a cut point yields no row.
 */
#include "app/commands/sweeps/SweepPoints.h"

#include "app/commands/sweeps/SweepDetectors.h"
#include "app/commands/sweeps/SweepInterrupt.h"
#include "channel/recording/PeakSnr.h"
#include "messages/MessageText.h"

namespace {

// What every point of the sweep runs with, on either channel: the budget, the seed, the threads, the shard, the stop.
void SetRunOfSweep(TPointSettings& settings, const BerRequest& ber) {
  settings.seed = ber.seed;
  settings.frameBits = ber.frameBits;
  settings.maxBits = PointBitBudget(ber);
  // The minimum of events applies only when no bit count was given.
  settings.minEvents = ber.bits ? 0 : ber.minEvents;
  settings.threads = static_cast<int>(ber.threads);
  if (ber.shard) {
    settings.shardIndex = static_cast<int>(ber.shard->index);
    settings.shardCount = static_cast<int>(ber.shard->count);
  }
  // The flag is static, so this pointer stays valid however long the settings live.
  settings.stop = &SweepInterrupt::Stop();
}

// A recording point's equaliser, designed as the runner designs it, in the figures its table prints.
TDesignFigures DesignFiguresOf(const TPointSettings& settings) {
  const TEqualizerDesign design = DesignPointEqualizer(settings);
  return {design.noiseEnhancementDb, design.snrLossDb, design.snrDetEffDb};
}

}  // namespace

std::string IdealTargetName(const TSweepPoint& point) {
  return !point.recording && point.target ? point.target->name : std::string();
}

// Rows and points of different channel kinds do not match. On the ideal channel the names are
// compared, and a point without a target has an empty one, so it matches only rows that name none.
bool IsAtPoint(const TSweepRow& row, const TSweepPoint& point) {
  if (row.snrMilliDb != point.snrMilliDb || row.recording.has_value() != point.recording.has_value()) return false;
  if (!point.recording) return row.idealTarget == IdealTargetName(point);
  return !row.recording || SameDensityAndTarget(*row.recording, *point.recording);
}

// The channel must be set. The pairs point into the request's targets and detectors, so the
// request must outlive them and its lists must not change. Two densities, three targets and two
// detectors give 12 pairs; with no detectors there are 6.
std::vector<TSweepPoint> DensityTargetPairsOf(const TDensityBerRequest& density) {
  std::vector<TSweepPoint> pairs;
  for (const long densityMilli : DensityPointsMilli(*density.channel))
    for (const TTargetChoice& target : density.targets) {
      const TSweepPoint pair{
          TRecordingPlace{density.channel->shape, densityMilli, target.name, density.taps, density.jitter, {}}, &target,
          0, nullptr};
      if (density.detectors.empty()) pairs.push_back(pair);
      for (const TDetectorChoice& detector : density.detectors) {
        pairs.push_back(pair);
        // The detector is kept twice: as text in the place, which is copied into the row, and as a
        // pointer, from which PointSettings takes what to run.
        pairs.back().recording->detector = detector.Text();
        pairs.back().detector = &detector;
      }
    }
  return pairs;
}

// Three cases: SNRs alone, named targets on the ideal channel, and a recording channel. SNR varies
// fastest, so two targets at three SNRs give six points, the first target's three first.
std::vector<TSweepPoint> SweepPointsOf(const BerRequest& ber, const TDensityBerRequest& density) {
  const std::vector<long> snrs = SnrPointsMilliDb(ber.snr);
  std::vector<TSweepPoint> points;
  if (!density.channel && !density.idealTargetsGiven) {
    for (const long snr : snrs) points.push_back({std::nullopt, nullptr, snr, nullptr});
    return points;
  }
  if (!density.channel) {
    for (const TTargetChoice& target : density.targets)
      for (const long snr : snrs) points.push_back({std::nullopt, &target, snr, nullptr});
    return points;
  }
  // Taken by value because its SNR is overwritten for each point pushed.
  for (TSweepPoint pair : DensityTargetPairsOf(density))
    for (const long snr : snrs) {
      pair.snrMilliDb = snr;
      points.push_back(pair);
    }
  return points;
}

TPointSettings PointSettings(const BerRequest& ber, const TDensityBerRequest& density, const TSweepPoint& point) {
  TPointSettings settings;
  settings.snrMilliDb = point.snrMilliDb;
  SetRunOfSweep(settings, ber);
  // A named ideal target brings the request's precoder with it; a point without a target keeps the
  // default precoders of the settings.
  if (!point.recording && point.target) {
    settings.idealTarget = point.target->fixed;
    settings.precoders = {density.precoder};
  }
  if (!point.recording) return settings;
  TEqualizerSettings& equalizer = settings.recording.emplace();
  equalizer.channel = ChannelAt(point.recording->shape, point.recording->densityMilli);
  equalizer.target = point.target->fixed;
  equalizer.generalisedLength = point.target->generalisedLength;
  equalizer.taps = density.taps;
  equalizer.jitter = density.jitter;
  // Here sigma follows from the peak SNR, not from the target's signal power as in the ideal
  // targets' table.
  equalizer.sigma = SigmaForPeakSnrDb(static_cast<double>(point.snrMilliDb) / 1000.0);
  settings.precoders = {density.precoder};
  if (point.detector) settings.detector = *point.detector;
  return settings;
}

TSweepRow RunSweepPoint(const BerRequest& ber, const TDensityBerRequest& density, const TSweepPoint& point,
                        const BerSweepProgress& progress) {
  // The same settings serve the design figures, the detector's figures and the run, so the row
  // describes the equaliser that was simulated.
  const TPointSettings settings = PointSettings(ber, density, point);
  TSweepRow row{point.recording, point.snrMilliDb, {}, {}, IdealTargetName(point), {}};
  try {
    // The figures are computed before the first progress call and before any bits run, so a design
    // that fails does so early.
    if (settings.recording) row.design = DesignFiguresOf(settings);
    if (point.detector) row.detector = DetectorColumnsOf(settings);
    if (progress) progress(point, TPointCounts{}, false);
    row.counts = RunPoint(settings, [&](const TPointCounts& counts) {
      if (progress) progress(point, counts, false);
    });
    SetSoftColumns(row.detector, row.counts);
  } catch (const TIllConditionedDesign& e) {
    // Thrown again as the same type, so that callers can still tell it from other errors, with the
    // place and SNR put in front.
    throw TIllConditionedDesign("the equaliser design at " + PlaceName(*point.recording) + ", " +
                                MilliDbText(point.snrMilliDb) + " dB is ill-conditioned: " + e.what());
  }
  // A cut point is not reported as done, since its counts are partial.
  if (progress && !SweepInterrupt::Stop()) progress(point, row.counts, true);
  return row;
}

SweepStep<TSweepRow> PointStep(const BerRequest& ber, const TDensityBerRequest& density,
                               const std::vector<TSweepPoint>& points, const BerSweepProgress& progress) {
  // The lambda captures by reference, so the requests, the points and the progress function must
  // all outlive the step; a temporary passed for one of them would dangle.
  return [&](std::size_t index) -> std::optional<TSweepRow> {
    TSweepRow row = RunSweepPoint(ber, density, points[index], progress);
    // An empty result ends the loop before the row is stored or reported. This also drops a point
    // whose last block finished just before the signal, so a resumed sweep runs it again.
    if (SweepInterrupt::Stop()) return std::nullopt;  // the point was cut: its counts are partial
    return row;
  };
}

std::vector<TSweepRow> RunSweep(const BerRequest& ber, const TDensityBerRequest& density,
                                const BerSweepProgress& progress, const SweepRowFinished<TSweepRow>& finished,
                                std::size_t firstPoint) {
  // Must stay a named local, as the step refers to it until the loop returns.
  const std::vector<TSweepPoint> points = SweepPointsOf(ber, density);
  return RunSweepSteps(points.size(), firstPoint, PointStep(ber, density, points, progress), finished);
}
