/*
 * Searches for the SNR at which a density and target reach a wanted bit-error rate.
 * FindRequiredSnr takes a predicted start from FindStartMilliDb, simulates grid points in one
 * direction until the rate is crossed, and has StraddledRow interpolate between the last two. Two
 * private exceptions leave the walk early: a failure becomes a row with its reason, while a stop
 * yields no row. SearchStep wraps one search as a step of the sweep's loop.
 */
#include "app/commands/sweeps/DensityFind.h"

#include <cmath>
#include <stdexcept>

#include "app/commands/sweeps/SweepInterrupt.h"
#include "app/text/NumberText.h"
#include "channel/ber/BerStatistics.h"
#include "channel/targets/GaussianTail.h"
#include "channel/targets/TargetDistance.h"

namespace {

// Both ends may be simulated; they are multiples of the 500 grid, so the walk lands on them
// exactly.
constexpr long kLowestMilliDb = -20000, kHighestMilliDb = 80000;

// Thrown out of a search that a signal stopped.
struct TSearchStopped {};

// Thrown out of a search that cannot reach the rate: why, as its row says it, and the bits of its last point.
struct TSearchFailed {
  // Must not be empty, since Found takes an empty reason for success, and must hold no comma,
  // since it goes unquoted into the CSV.
  std::string why;
  std::uint64_t bits;
};

// The sweep's point of the density, target and detector at snrMilliDb.
TSweepPoint PointAt(const TDensityBerRequest& density, long densityMilli, const TTargetChoice& target, long snrMilliDb,
                    const TDetectorChoice* detector = nullptr) {
  // The point keeps the addresses of the target and detector, so both must outlive it.
  return {TRecordingPlace{density.channel->shape, densityMilli, target.name, density.taps, density.jitter,
                          detector ? detector->Text() : std::string()},
          &target, snrMilliDb, detector};
}

}  // namespace

long FindStartMilliDb(const BerRequest& ber, const TDensityBerRequest& density, long densityMilli,
                      const TTargetChoice& target) {
  for (long snr = 0; snr <= kHighestMilliDb; snr += kFindGridMilliDb) {
    // No detector is passed, so the start is the same for every detector of a density and target.
    const TPointSettings settings = PointSettings(ber, density, PointAt(density, densityMilli, target, snr));
    const TEqualizerDesign design = DesignEqualizer(*settings.recording);
    const double distance2 = FindTargetMinimumDistance(design.target).distanceSquared;
    // With a squared distance of 10 and an MSE of 0.1 the argument is 3.162 / 0.632 = 5, a
    // predicted BER of about 2.9e-7.
    const double predicted = GaussianTail(std::sqrt(distance2) / (2 * std::sqrt(design.mse)));
    // A prediction first met at 14000 starts the walk at 13500; one met at 0 starts it at -500.
    if (predicted <= *density.findBer) return std::max(kLowestMilliDb, snr - kFindGridMilliDb);
  }
  return kHighestMilliDb;
}

double InterpolatedSnrDb(double snr1, double ber1, double snr2, double ber2, double wanted) {
  // In decades per dB: from 1e-3 at 12 dB to 1e-4 at 12.5 dB the slope is -2, so 10^-3.5 is
  // reached at 12.25 dB.
  const double slope = (std::log10(ber2) - std::log10(ber1)) / (snr2 - snr1);
  // A flat or rising line, or a zero rate whose logarithm is infinite, cannot be interpolated, so
  // one of the two SNRs is returned. The negated test also catches NaN.
  if (!(slope < 0) || !std::isfinite(slope)) return wanted <= ber2 ? snr2 : snr1;
  return snr1 + (std::log10(wanted) - std::log10(ber1)) / slope;
}

bool IsAtPoint(const TDensityFindRow& row, const TSweepPoint& pair) {
  return pair.recording && SameDensityAndTarget(row.place, *pair.recording);
}

TDensityFindRow StraddledRow(double wanted, const TSweepRow& high, const TSweepRow& low) {
  // High and low refer to the BER, so high is the point with the lower SNR.
  const double s1 = high.snrMilliDb / 1000.0, s2 = low.snrMilliDb / 1000.0;
  const TBerInterval i1 = RowInterval(high), i2 = RowInterval(low);
  TDensityFindRow row;
  row.place = *high.recording;
  row.ber = wanted;
  row.snrDb = InterpolatedSnrDb(s1, RowBer(high), s2, RowBer(low), wanted);
  // The interval ends need not straddle the wanted rate; the line is then extended beyond the two
  // points.
  row.snrLowDb = InterpolatedSnrDb(s1, i1.low, s2, i2.low, wanted);
  row.snrHighDb = InterpolatedSnrDb(s1, i1.high, s2, i2.high, wanted);
  row.bits = high.counts.bits + low.counts.bits;
  return row;
}

TDensityFindResult FindRequiredSnr(const BerRequest& ber, const TDensityBerRequest& density, long densityMilli,
                                   const TTargetChoice& target, const BerSweepProgress& progress,
                                   const TDetectorChoice* detector) {
  const double wanted = *density.findBer;
  TDensityFindResult result;
  const auto run = [&](long snr) {
    TSweepRow row = RunSweepPoint(ber, density, PointAt(density, densityMilli, target, snr, detector), progress);
    // Tested before the event count, or a cut point could be reported as a failed search.
    if (SweepInterrupt::Stop()) throw TSearchStopped{};  // the point was cut: its counts are partial
    // Too few events matter only below the wanted rate; a point at or above it still counts as
    // above.
    if (row.counts.errorEvents < ber.minEvents && RowBer(row) < wanted)
      throw TSearchFailed{MilliDbText(snr) + " dB: " + std::to_string(row.counts.errorEvents) + " of " +
                              std::to_string(ber.minEvents) + " error events in " + std::to_string(row.counts.bits) +
                              " bits (--max-bits)",
                          row.counts.bits};
    result.points.push_back(row);
    return row;
  };
  try {
    long snr = FindStartMilliDb(ber, density, densityMilli, target);
    TSweepRow previous = run(snr);
    // The first point fixes the direction for the whole walk: up while the BER is too high, down
    // otherwise.
    const bool above = RowBer(previous) >= wanted;
    const long step = above ? kFindGridMilliDb : -kFindGridMilliDb;
    while (true) {
      snr += step;
      if (snr < kLowestMilliDb || snr > kHighestMilliDb)
        throw TSearchFailed{"no SNR from " + MilliDbText(kLowestMilliDb) + " to " + MilliDbText(kHighestMilliDb) +
                                " dB crosses BER " + ShortestDecimal(wanted),
                            previous.counts.bits};
      TSweepRow next = run(snr);
      if ((RowBer(next) >= wanted) != above) {
        // Walking up, the previous point has the higher BER; walking down, the new one does.
        result.row = StraddledRow(wanted, above ? previous : next, above ? next : previous);
        if (detector) result.row.bound = FindChannelDistanceBound(ChannelAt(density.channel->shape, densityMilli));
        return result;
      }
      previous = std::move(next);
    }
  } catch (const TSearchStopped&) {
    result.stopped = true;
    return result;
  } catch (const TSearchFailed& failed) {
    // The SNR of 0 is a filler, as only the place is taken from this point.
    result.row.place = *PointAt(density, densityMilli, target, 0, detector).recording;
    result.row.ber = wanted;
    result.row.bits = failed.bits;
    result.row.failure = failed.why;
    return result;
  }
}

SweepStep<TDensityFindRow> SearchStep(const BerRequest& ber, const TDensityBerRequest& density,
                                      const std::vector<TSweepPoint>& pairs, const BerSweepProgress& progress) {
  return [&](std::size_t index) -> std::optional<TDensityFindRow> {
    const TSweepPoint& pair = pairs[index];
    TDensityFindResult result =
        FindRequiredSnr(ber, density, pair.recording->densityMilli, *pair.target, progress, pair.detector);
    if (result.stopped) return std::nullopt;
    return std::move(result.row);
  };
}
