/*
 * Runs a BER sweep on the ideal channel or on a recording channel and gives both the same kind of
 * row. The requests are expanded into an ordered list of points, RunSweepPoint sends each to the
 * runner for its channel, and CountsOf brings both runners' counts into one form, for progress
 * reports and final rows alike. Whether a point's recording place is set decides the channel.
 * Recording points also keep a pointer into the density request's target list, which must outlive
 * them.
 */
#include "app/commands/SweepPoints.h"

#include "app/commands/SweepInterrupt.h"
#include "app/text/MessageText.h"
#include "channel/BerPoint.h"

namespace {

using CountsGrown = std::function<void(const TSweepCounts& counts)>;

// The point runners' counts as a row holds them: the one place they are converted.
TSweepCounts CountsOf(const TBerCounts& counts) {
  // The values are matched by position, so they must follow the order of TSweepCounts. The closing
  // 0 is the user bit errors, which are not taken from this channel.
  return {counts.frames, counts.bits, counts.bitErrors, counts.errorEvents, counts.thresholdErrors, 0};
}

TSweepCounts CountsOf(const TDensityBerCounts& counts) {
  // Threshold errors are 0 here. Of userBitErrors the first entry is kept, which fits the single
  // precoder RecordingPointSettings asks for; an empty list counts as 0.
  return {counts.frames,      counts.bits, counts.bitErrors,
          counts.errorEvents, 0,           counts.userBitErrors.empty() ? 0 : counts.userBitErrors.front()};
}

// What every point of the sweep runs with, on either channel: the budget, the seed, the threads, the shard, the stop.
template <class Settings>
void SetRunOfSweep(Settings& settings, const BerRequest& ber) {
  settings.seed = ber.seed;
  settings.frameBits = ber.frameBits;
  settings.maxBits = PointBitBudget(ber);
  // A request with a fixed number of bits sets no minimum of error events.
  settings.minEvents = ber.bits ? 0 : ber.minEvents;
  settings.threads = static_cast<int>(ber.threads);
  // Without a shard the settings keep their own defaults.
  if (ber.shard) {
    settings.shardIndex = static_cast<int>(ber.shard->index);
    settings.shardCount = static_cast<int>(ber.shard->count);
  }
  // Stores the flag's address, so a signal raised after this call still reaches the running point.
  settings.stop = &SweepInterrupt::Stop();
}

// The ideal channel's point.
TSweepCounts RunIdealPoint(const BerRequest& ber, long snrMilliDb, const CountsGrown& grown) {
  TBerPointSettings settings;
  settings.snrMilliDb = snrMilliDb;
  SetRunOfSweep(settings, ber);
  return CountsOf(RunBerPoint(settings, [&](const TBerCounts& counts) { grown(CountsOf(counts)); }));
}

// A recording channel's point, and the figures of the equaliser it designed.
TSweepCounts RunRecordingPoint(const BerRequest& ber, const TDensityBerRequest& density, const TSweepPoint& point,
                               TDesignFigures& figures, const CountsGrown& grown) {
  const TDensityBerPointSettings settings = RecordingPointSettings(ber, density, point);
  try {
    // Designed from the settings the run below receives, so the figures match the simulated
    // equaliser. They are written to the caller's row before the simulation starts.
    const TEqualizerDesign design = DesignDensityPointEqualizer(settings);
    figures = {design.noiseEnhancementDb, design.snrLossDb, design.snrDetEffDb};
    return CountsOf(RunDensityBerPoint(settings, [&](const TDensityBerCounts& counts) { grown(CountsOf(counts)); }));
  } catch (const TIllConditionedDesign& e) {
    // Rethrown as the same type, with the place and SNR added, so that callers can still catch it
    // by kind.
    throw TIllConditionedDesign("the equaliser design at " + PlaceName(*point.recording) + ", " +
                                MilliDbText(point.snrMilliDb) + " dB is ill-conditioned: " + e.what());
  }
}

}  // namespace

bool IsAtPoint(const TSweepRow& row, const TSweepPoint& point) {
  // An ideal row does not match a recording point, even at the same SNR. Past this line both
  // places are set or both are empty, so the next line may dereference the second after testing
  // the first.
  if (row.snrMilliDb != point.snrMilliDb || row.recording.has_value() != point.recording.has_value()) return false;
  return !row.recording || SameDensityAndTarget(*row.recording, *point.recording);
}

std::vector<TSweepPoint> DensityTargetPairsOf(const TDensityBerRequest& density) {
  std::vector<TSweepPoint> pairs;
  // Targets vary fastest within a density. The SNR of 0 is a blank for the caller to fill in, as
  // SweepPointsOf does.
  for (const long densityMilli : DensityPointsMilli(*density.channel))
    for (const TTargetChoice& target : density.targets)
      pairs.push_back({TRecordingPlace{density.channel->shape, densityMilli, target.name, density.taps, density.jitter},
                       &target, 0});
  return pairs;
}

std::vector<TSweepPoint> SweepPointsOf(const BerRequest& ber, const TDensityBerRequest& density) {
  const std::vector<long> snrs = SnrPointsMilliDb(ber.snr);
  std::vector<TSweepPoint> points;
  // On the ideal channel the points carry neither place nor target, and the rest of the density
  // request is not looked at.
  if (!density.channel) {
    for (const long snr : snrs) points.push_back({std::nullopt, nullptr, snr});
    return points;
  }
  // The pair is a copy, so its SNR can be overwritten for each point. Two pairs and three SNRs
  // give six points, the first three of them on the first pair.
  for (TSweepPoint pair : DensityTargetPairsOf(density))
    for (const long snr : snrs) {
      pair.snrMilliDb = snr;
      points.push_back(pair);
    }
  return points;
}

TDensityBerPointSettings RecordingPointSettings(const BerRequest& ber, const TDensityBerRequest& density,
                                                const TSweepPoint& point) {
  TDensityBerPointSettings settings;
  TEqualizerSettings& equalizer = settings.equalizer;
  // The place and the target are dereferenced without a test, so this is for points made by
  // DensityTargetPairsOf or SweepPointsOf with a channel set, not for ideal ones.
  equalizer.channel = ChannelAt(point.recording->shape, point.recording->densityMilli);
  equalizer.target = point.target->fixed;
  equalizer.generalisedLength = point.target->generalisedLength;
  equalizer.taps = density.taps;
  equalizer.jitter = density.jitter;
  // The stored SNR is in thousandths of a dB: 20500 becomes 20.5.
  equalizer.sigma = SigmaForPeakSnrDb(static_cast<double>(point.snrMilliDb) / 1000.0);
  settings.snrMilliDb = point.snrMilliDb;
  settings.precoders = {density.precoder};
  SetRunOfSweep(settings, ber);
  return settings;
}

TSweepRow RunSweepPoint(const BerRequest& ber, const TDensityBerRequest& density, const TSweepPoint& point,
                        const BerSweepProgress& progress) {
  // Wraps the progress callback so that the runners can report without asking whether one was
  // given.
  const CountsGrown grown = [&](const TSweepCounts& counts) {
    if (progress) progress(point, counts, false);
  };
  TSweepRow row{point.recording, point.snrMilliDb, {}, {}};
  // Reports zero counts first, so the point is announced before its equaliser is designed and its
  // first block is run.
  grown(TSweepCounts{});
  // row.design is filled through the reference on a recording channel and keeps its defaults on
  // the ideal one.
  row.counts = point.recording ? RunRecordingPoint(ber, density, point, row.design, grown)
                               : RunIdealPoint(ber, point.snrMilliDb, grown);
  // After a signal the counts may be partial, so the point is not reported as finished.
  if (progress && !SweepInterrupt::Stop()) progress(point, row.counts, true);
  return row;
}

SweepStep<TSweepRow> PointStep(const BerRequest& ber, const TDensityBerRequest& density,
                               const std::vector<TSweepPoint>& points, const BerSweepProgress& progress) {
  // The step captures its arguments by reference, so the requests, the points and the callback
  // must live as long as it is used. An empty result marks a point that was cut, whose row is
  // dropped.
  return [&](std::size_t index) -> std::optional<TSweepRow> {
    TSweepRow row = RunSweepPoint(ber, density, points[index], progress);
    if (SweepInterrupt::Stop()) return std::nullopt;  // the point was cut: its counts are partial
    return row;
  };
}

std::vector<TSweepRow> RunSweep(const BerRequest& ber, const TDensityBerRequest& density,
                                const BerSweepProgress& progress, const SweepRowFinished<TSweepRow>& finished,
                                std::size_t firstPoint) {
  // Kept in a named local because the step refers to this list while the sweep runs. Its order is
  // also what firstPoint counts in.
  const std::vector<TSweepPoint> points = SweepPointsOf(ber, density);
  return RunSweepSteps(points.size(), firstPoint, PointStep(ber, density, points, progress), finished);
}
