#include "app/commands/DensitySweep.h"

namespace {

TBerCounts ProgressCounts(const TDensityBerCounts& counts) {
  TBerCounts shown;
  shown.frames = counts.frames;
  shown.bits = counts.bits;
  shown.bitErrors = counts.bitErrors;
  shown.errorEvents = counts.errorEvents;
  return shown;
}

std::string PointName(const TDensityBerRequest& density, const TDensityPoint& point) {
  return std::string(ShapeName(density.channel->shape)) + ":" + MilliDbText(point.densityMilli) + ", " +
         point.target->name + ", " + MilliDbText(point.snrMilliDb) + " dB";
}

}  // namespace

TDensityBerPointSettings DensityPointSettings(const BerRequest& ber, const TDensityBerRequest& density,
                                              const TDensityPoint& point) {
  TDensityBerPointSettings settings;
  TEqualizerSettings& equalizer = settings.equalizer;
  equalizer.channel = ChannelAt(density.channel->shape, point.densityMilli);
  equalizer.target = point.target->fixed;
  equalizer.generalisedLength = point.target->generalisedLength;
  equalizer.taps = density.taps;
  equalizer.jitter = density.jitter;
  equalizer.sigma = SigmaForPeakSnrDb(static_cast<double>(point.snrMilliDb) / 1000.0);
  settings.snrMilliDb = point.snrMilliDb;
  settings.precoders = {density.precoder};
  settings.seed = ber.seed;
  settings.frameBits = ber.frameBits;
  settings.maxBits = PointBitBudget(ber);
  settings.minEvents = ber.bits ? 0 : ber.minEvents;
  settings.threads = static_cast<int>(ber.threads);
  if (ber.shard) {
    settings.shardIndex = static_cast<int>(ber.shard->index);
    settings.shardCount = static_cast<int>(ber.shard->count);
  }
  return settings;
}

TDensityBerRow RunDensityRow(const BerRequest& ber, const TDensityBerRequest& density, const TDensityPoint& point,
                             const BerSweepProgress& progress) {
  const TDensityBerPointSettings settings = DensityPointSettings(ber, density, point);
  TDensityBerRow row;
  row.shape = density.channel->shape;
  row.densityMilli = point.densityMilli;
  row.target = point.target->name;
  row.taps = density.taps;
  row.jitter = density.jitter;
  row.snrMilliDb = point.snrMilliDb;
  try {
    const TEqualizerDesign design = DesignDensityPointEqualizer(settings);
    row.noiseEnhancementDb = design.noiseEnhancementDb;
    row.mseLossDb = design.snrLossDb;
    row.snrDetEffDb = design.snrDetEffDb;
    if (progress) progress(point.snrMilliDb, TBerCounts{}, false);
    row.counts = RunDensityBerPoint(settings, [&](const TDensityBerCounts& counts) {
      if (progress) progress(point.snrMilliDb, ProgressCounts(counts), false);
    });
  } catch (const TIllConditionedDesign& e) {
    throw TIllConditionedDesign("the equaliser design at " + PointName(density, point) +
                                " is ill-conditioned: " + e.what());
  }
  if (progress) progress(point.snrMilliDb, ProgressCounts(row.counts), true);
  return row;
}

std::vector<TDensityBerRow> RunDensitySweep(const BerRequest& ber, const TDensityBerRequest& density,
                                            const BerSweepProgress& progress) {
  std::vector<TDensityBerRow> rows;
  for (const long densityMilli : DensityPointsMilli(*density.channel))
    for (const TTargetChoice& target : density.targets)
      for (const long snr : SnrPointsMilliDb(ber.snr))
        rows.push_back(RunDensityRow(ber, density, {densityMilli, &target, snr}, progress));
  return rows;
}
