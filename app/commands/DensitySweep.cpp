/*
 * Runs a BER sweep over a recording channel, point after point. The request is expanded into an
 * ordered list, each point becomes the settings of one simulation, and its row joins the equaliser
 * design's figures to the simulated counts. One stop flag serves both levels: the simulation gets
 * its address, and the sweep loop tests it around each point to drop a row that was cut short. The
 * points hold pointers into the request's target list, so the request must outlive them.
 */
#include "app/commands/DensitySweep.h"

#include "app/commands/SweepInterrupt.h"
#include "channel/PeakSnr.h"

namespace {

// Passes on these four counts; any other field of the result keeps its default.
TPointCounts ProgressCounts(const TPointCounts& counts) {
  TPointCounts shown;
  shown.frames = counts.frames;
  shown.bits = counts.bits;
  shown.bitErrors = counts.bitErrors;
  shown.errorEvents = counts.errorEvents;
  return shown;
}

// Where a point stands on the channel: "lorentz:2.5, epr4".
std::string PlaceName(const TDensityBerRequest& density, const TDensityPoint& point) {
  return std::string(ShapeName(density.channel->shape)) + ":" + MilliDbText(point.densityMilli) + ", " +
         point.target->name;
}

std::string PointName(const TDensityBerRequest& density, const TDensityPoint& point) {
  return PlaceName(density, point) + ", " + MilliDbText(point.snrMilliDb) + " dB";
}

}  // namespace

TPointSettings DensityPointSettings(const BerRequest& ber, const TDensityBerRequest& density,
                                    const TDensityPoint& point) {
  TPointSettings settings;
  // The reference points into settings.recording, so that member must not be emplaced again while
  // the lines below fill it in.
  TEqualizerSettings& equalizer = settings.recording.emplace();
  equalizer.channel = ChannelAt(density.channel->shape, point.densityMilli);
  equalizer.target = point.target->fixed;
  equalizer.generalisedLength = point.target->generalisedLength;
  equalizer.taps = density.taps;
  equalizer.jitter = density.jitter;
  // With SNR_p = 10 log10(1 / sigma^2), 20000 is 20 dB and gives a sigma of 0.1.
  equalizer.sigma = SigmaForPeakSnrDb(static_cast<double>(point.snrMilliDb) / 1000.0);
  settings.snrMilliDb = point.snrMilliDb;
  settings.precoders = {density.precoder};
  settings.seed = ber.seed;
  settings.frameBits = ber.frameBits;
  settings.maxBits = PointBitBudget(ber);
  // A request with a fixed number of bits asks for no minimum of error events.
  settings.minEvents = ber.bits ? 0 : ber.minEvents;
  settings.threads = static_cast<int>(ber.threads);
  if (ber.shard) {
    settings.shardIndex = static_cast<int>(ber.shard->index);
    settings.shardCount = static_cast<int>(ber.shard->count);
  }
  // Hands over the flag's address rather than its present value, so a signal that comes during the
  // run is seen.
  settings.stop = &SweepInterrupt::Stop();
  return settings;
}

TDensityBerRow RunDensityRow(const BerRequest& ber, const TDensityBerRequest& density, const TDensityPoint& point,
                             const BerSweepProgress& progress) {
  const TPointSettings settings = DensityPointSettings(ber, density, point);
  const TSweepPoint shown{point.snrMilliDb, PlaceName(density, point)};
  TDensityBerRow row;
  row.shape = density.channel->shape;
  row.densityMilli = point.densityMilli;
  row.target = point.target->name;
  row.taps = density.taps;
  row.jitter = density.jitter;
  row.snrMilliDb = point.snrMilliDb;
  try {
    // Made from the same settings that RunPoint gets below, so the figures in the row belong to
    // the simulated equaliser. It stands inside the try so that an ill-conditioned design is
    // reported with its point.
    const TEqualizerDesign design = DesignPointEqualizer(settings);
    row.noiseEnhancementDb = design.noiseEnhancementDb;
    row.mseLossDb = design.snrLossDb;
    row.snrDetEffDb = design.snrDetEffDb;
    if (progress) progress(shown, TPointCounts{}, false);
    row.counts = RunPoint(settings, [&](const TPointCounts& counts) {
      if (progress) progress(shown, ProgressCounts(counts), false);
    });
  } catch (const TIllConditionedDesign& e) {
    // Keeps the exception's type, so callers can still tell this failure from others; only the
    // text gains the place and SNR.
    throw TIllConditionedDesign("the equaliser design at " + PointName(density, point) +
                                " is ill-conditioned: " + e.what());
  }
  // The closing call, marked true, is withheld after a signal because the counts may be partial.
  if (progress && !SweepInterrupt::Stop()) progress(shown, ProgressCounts(row.counts), true);
  return row;
}

std::vector<TDensityPoint> DensitySweepPoints(const BerRequest& ber, const TDensityBerRequest& density) {
  std::vector<TDensityPoint> points;
  // SNR varies fastest. With 2 densities, 2 targets and 3 SNRs there are 12 points, and the second
  // density, first target, third SNR has index (1 * 2 + 0) * 3 + 2 = 8. A caller's firstPoint
  // counts in this order, so changing it changes where a sweep resumes.
  for (const long densityMilli : DensityPointsMilli(*density.channel))
    for (const TTargetChoice& target : density.targets)
      for (const long snr : SnrPointsMilliDb(ber.snr)) points.push_back({densityMilli, &target, snr});
  return points;
}

std::vector<TDensityBerRow> RunDensitySweep(const BerRequest& ber, const TDensityBerRequest& density,
                                            const BerSweepProgress& progress, const DensityRowFinished& finished,
                                            std::size_t firstPoint) {
  std::vector<TDensityBerRow> rows;
  const std::vector<TDensityPoint> points = DensitySweepPoints(ber, density);
  for (std::size_t index = firstPoint; index < points.size(); ++index) {
    // Comes before the stop test, so a signal that arrives during a hold keeps the next point from
    // starting. The number passed counts from 1.
    SweepInterrupt::HoldIfAsked(index + 1);
    if (SweepInterrupt::Stop()) break;
    TDensityBerRow row = RunDensityRow(ber, density, points[index], progress);
    if (SweepInterrupt::Stop()) break;  // the point was cut: its counts are partial
    rows.push_back(row);
    if (finished) finished(row);
  }
  return rows;
}
