/*
 * Finds, for each density and target, the SNR at which the measured channel-bit error rate crosses
 * the one asked for. FindRequiredSnr starts near a Gaussian estimate, runs grid points one step at
 * a time in the direction the first result calls for, and interpolates between the two neighbours
 * that straddle the rate. RunDensityFind does this pair by pair in the order of DensityFindPoints,
 * which is also the order that resuming counts in. A stop request ends the run without a row for
 * the search under way.
 */
#include "app/commands/DensityFind.h"

#include <cmath>
#include <stdexcept>

#include "app/commands/SweepInterrupt.h"
#include "app/text/NumberText.h"
#include "channel/BerStatistics.h"
#include "channel/TargetDistance.h"
#include "channel/targets/GaussianTail.h"

namespace {

// The search's limits in thousandths of a dB: -20 dB to 80 dB.
constexpr long kLowestMilliDb = -20000, kHighestMilliDb = 80000;
double ChannelBer(const TDensityBerRow& row) {
  return row.counts.bits == 0 ? 0 : static_cast<double>(row.counts.bitErrors) / static_cast<double>(row.counts.bits);
}

TBerInterval Interval(const TDensityBerRow& row) {
  TPointCounts counts;
  counts.bits = row.counts.bits;
  counts.bitErrors = row.counts.bitErrors;
  counts.errorEvents = row.counts.errorEvents;
  return BerInterval95(counts);
}

// Thrown out of a search that a signal stopped.
struct TSearchStopped {};

std::string Where(const TDensityBerRequest& density, long densityMilli, const TTargetChoice& target) {
  return std::string(ShapeName(density.channel->shape)) + ":" + MilliDbText(densityMilli) + " with " + target.name;
}

// The answer between the point at or above the BER (high) and its neighbour below it (low).
TDensityFindRow StraddledRow(const TDensityBerRequest& density, long densityMilli, const TTargetChoice& target,
                             const TDensityBerRow& high, const TDensityBerRow& low) {
  const double wanted = *density.findBer;
  // High and low speak of the error rate, so high is the point at the lower SNR and s1 is one grid
  // step below s2.
  const double s1 = high.snrMilliDb / 1000.0, s2 = low.snrMilliDb / 1000.0;
  const TBerInterval i1 = Interval(high), i2 = Interval(low);
  TDensityFindRow row;
  row.shape = density.channel->shape;
  row.densityMilli = densityMilli;
  row.target = target.name;
  row.taps = density.taps;
  row.jitter = density.jitter;
  row.ber = wanted;
  // The same interpolation runs on the rates, on the intervals' lower bounds and on their upper
  // bounds. The lower bounds reach the wanted rate at a smaller SNR, so they give snrLowDb.
  row.snrDb = InterpolatedSnrDb(s1, ChannelBer(high), s2, ChannelBer(low), wanted);
  row.snrLowDb = InterpolatedSnrDb(s1, i1.low, s2, i2.low, wanted);
  row.snrHighDb = InterpolatedSnrDb(s1, i1.high, s2, i2.high, wanted);
  row.bits = high.counts.bits + low.counts.bits;
  return row;
}

}  // namespace

long FindStartMilliDb(const BerRequest& ber, const TDensityBerRequest& density, long densityMilli,
                      const TTargetChoice& target) {
  // Climbs from 0 dB to the first grid point predicted to meet the rate and returns the one before
  // it, so that the search tends to start just above the rate. If none meets it, the upper limit
  // is returned.
  for (long snr = 0; snr <= kHighestMilliDb; snr += kFindGridMilliDb) {
    const TPointSettings settings = DensityPointSettings(ber, density, {densityMilli, &target, snr});
    const TEqualizerDesign design = DesignEqualizer(*settings.recording);
    const double distance2 = FindTargetMinimumDistance(design.target).distanceSquared;
    // Half the least distance over the noise's standard deviation: a squared distance of 4 and an
    // mse of 0.25 give 2 / (2 * 0.5) = 2.
    const double predicted = GaussianTail(std::sqrt(distance2) / (2 * std::sqrt(design.mse)));
    if (predicted <= *density.findBer) return std::max(kLowestMilliDb, snr - kFindGridMilliDb);
  }
  return kHighestMilliDb;
}

// Draws a straight line through log10(BER) against SNR. With 1e-3 at 10 dB and 1e-5 at 11 dB the
// slope is -2, and 1e-4 falls at 10 + (-4 + 3) / -2 = 10.5 dB. A rate outside the two is found by
// extending the line.
double InterpolatedSnrDb(double snr1, double ber1, double snr2, double ber2, double wanted) {
  const double slope = (std::log10(ber2) - std::log10(ber1)) / (snr2 - snr1);
  // Negated so that a NaN slope is caught too. A ber2 of 0 makes the slope minus infinity, and one
  // of the two SNRs is returned instead.
  if (!(slope < 0) || !std::isfinite(slope)) return wanted <= ber2 ? snr2 : snr1;
  return snr1 + (std::log10(wanted) - std::log10(ber1)) / slope;
}

TDensityFindResult FindRequiredSnr(const BerRequest& ber, const TDensityBerRequest& density, long densityMilli,
                                   const TTargetChoice& target, const BerSweepProgress& progress) {
  const double wanted = *density.findBer;
  TDensityFindResult result;
  const auto run = [&](long snr) {
    TDensityBerRow row = RunDensityRow(ber, density, {densityMilli, &target, snr}, progress);
    // Tested before the event count, or a point cut by a signal would be reported as one with too
    // few events.
    if (SweepInterrupt::Stop()) throw TSearchStopped{};  // the point was cut: its counts are partial
    if (row.counts.errorEvents < ber.minEvents && ChannelBer(row) < wanted)
      throw std::runtime_error("--find: at " + Where(density, densityMilli, target) + " and " + MilliDbText(snr) +
                               " dB, " + std::to_string(row.counts.bits) + " bits (--max-bits) gave only " +
                               std::to_string(row.counts.errorEvents) + " error events of the " +
                               std::to_string(ber.minEvents) + " wanted");
    result.points.push_back(row);
    return row;
  };
  try {
    long snr = FindStartMilliDb(ber, density, densityMilli, target);
    TDensityBerRow previous = run(snr);
    const bool above = ChannelBer(previous) >= wanted;
    const long step = above ? kFindGridMilliDb : -kFindGridMilliDb;
    while (true) {
      snr += step;
      if (snr < kLowestMilliDb || snr > kHighestMilliDb)
        throw std::runtime_error("--find: no SNR from " + MilliDbText(kLowestMilliDb) + " to " +
                                 MilliDbText(kHighestMilliDb) + " dB brings " + Where(density, densityMilli, target) +
                                 " across a BER of " + ShortestDecimal(wanted));
      TDensityBerRow next = run(snr);
      // A rate equal to the wanted one counts as above it. The arguments are swapped for a
      // downward search, so the higher rate comes first either way.
      if ((ChannelBer(next) >= wanted) != above) {
        result.row = StraddledRow(density, densityMilli, target, above ? previous : next, above ? next : previous);
        return result;
      }
      previous = std::move(next);
    }
  } catch (const TSearchStopped&) {
    // The row is still at its defaults here, so a caller has to look at stopped before using it.
    result.stopped = true;
    return result;
  }
}

std::vector<TDensityPoint> DensityFindPoints(const TDensityBerRequest& density) {
  std::vector<TDensityPoint> points;
  // The points hold addresses of the request's targets, so the request must outlive them with its
  // targets unchanged. The SNR of 0 only fills the place.
  for (const long densityMilli : DensityPointsMilli(*density.channel))
    for (const TTargetChoice& target : density.targets) points.push_back({densityMilli, &target, 0});
  return points;
}

std::vector<TDensityFindRow> RunDensityFind(const BerRequest& ber, const TDensityBerRequest& density,
                                            const BerSweepProgress& progress, const DensityFindFinished& finished,
                                            std::size_t firstRow) {
  // Holds the rows of this call only, not those before firstRow.
  std::vector<TDensityFindRow> rows;
  const std::vector<TDensityPoint> pairs = DensityFindPoints(density);
  for (std::size_t index = firstRow; index < pairs.size(); ++index) {
    SweepInterrupt::HoldIfAsked(index + 1);
    if (SweepInterrupt::Stop()) break;
    const TDensityFindResult result =
        FindRequiredSnr(ber, density, pairs[index].densityMilli, *pairs[index].target, progress);
    // Leaves before the row is added or reported, so finished sees completed searches only.
    if (result.stopped) break;
    rows.push_back(result.row);
    if (finished) finished(result.row);
  }
  return rows;
}
