/*
 * Turns a sweep row's counts into error rates and a 95 % interval, names a recording point for
 * messages, and tells whether two rows or places are the same point. The rates are plain divisions
 * by the row's bits. The interval of a row without error events needs one more figure, the errors
 * of a least-distance event of its target, and for an optimised target that means designing the
 * equaliser again from the row's own place and SNR.
 */
#include "app/commands/sweeps/SweepRow.h"

#include <stdexcept>
#include <vector>

#include "app/commands/cli/DensityOptions.h"
#include "app/commands/sweeps/BerRequest.h"
#include "channel/recording/Equalizer.h"
#include "channel/recording/PeakSnr.h"
#include "channel/targets/TargetDistance.h"
#include "channel/targets/TargetTable.h"
#include "messages/MessageText.h"

namespace {

// The written-bit errors a least-distance event of the row's target costs. An
// optimised target is the one its point designed (at that SNR, density, taps and jitter).
double TargetBitErrorsPerEvent(const TRecordingPlace& place, long snrMilliDb) {
  std::vector<TTargetChoice> choices;
  // A name that reads as several targets is refused like an unknown one, as the bound needs
  // exactly one.
  if (!ReadTargets("--target", place.target, false, choices).empty() || choices.size() != 1)
    throw std::invalid_argument("no target named " + QuotedForMessage(place.target));
  const TTargetChoice& choice = choices.front();
  // A fixed target's distance depends neither on the density nor on the SNR, so no equaliser is
  // designed.
  if (choice.fixed) return FindTargetMinimumDistance(*choice.fixed).BitErrorsPerEvent();
  TEqualizerSettings equalizer;
  equalizer.channel = ChannelAt(place.shape, place.densityMilli);
  equalizer.generalisedLength = choice.generalisedLength;
  equalizer.taps = place.taps;
  equalizer.jitter = place.jitter;
  equalizer.sigma = SigmaForPeakSnrDb(static_cast<double>(snrMilliDb) / 1000.0);
  return FindTargetMinimumDistance(DesignEqualizer(equalizer).target).BitErrorsPerEvent();
}

}  // namespace

std::uint64_t UserBitErrors(const TSweepRow& row) {
  return row.counts.userBitErrors.empty() ? 0 : row.counts.userBitErrors.front();
}

double BitRate(const TSweepRow& row, std::uint64_t errors) {
  return row.counts.bits == 0 ? 0.0 : static_cast<double>(errors) / static_cast<double>(row.counts.bits);
}

double RowBer(const TSweepRow& row) { return BitRate(row, row.counts.bitErrors); }

TBerInterval RowInterval(const TSweepRow& row) {
  // The event's cost is worked out only for a row without error events; with events 0.0 is passed,
  // which spares the row the lookup here and the equaliser design below.
  if (!row.recording && !row.idealTarget.empty())
    return BerInterval95(row.counts, row.counts.errorEvents > 0
                                         ? 0.0
                                         : TargetRowNamed(row.idealTarget)->leastDistance->BitErrorsPerEvent());
  if (!row.recording) return BerInterval95(row.counts);
  return BerInterval95(row.counts,
                       row.counts.errorEvents > 0 ? 0.0 : TargetBitErrorsPerEvent(*row.recording, row.snrMilliDb));
}

// With a detector the name gains a third part: "lorentz:2.5, epr4, npml:2".
std::string PlaceName(const TRecordingPlace& place) {
  return std::string(ShapeName(place.shape)) + ":" + MilliDbText(place.densityMilli) + ", " + place.target +
         (place.detector.empty() ? std::string() : ", " + place.detector);
}

bool SameDensityAndTarget(const TRecordingPlace& a, const TRecordingPlace& b) {
  return a.densityMilli == b.densityMilli && a.target == b.target && a.detector == b.detector;
}

// Two ideal rows both hold no recording place and so compare equal there; for recording rows the
// shape, taps and jitter count too, unlike in SameDensityAndTarget.
bool SamePoint(const TSweepRow& a, const TSweepRow& b) {
  return a.recording == b.recording && a.idealTarget == b.idealTarget && a.snrMilliDb == b.snrMilliDb;
}
