#pragma once
// --find BER: for each density and target (and with --detector each detector), the SNR_p at which the channel-bit
// BER reaches BER. The points lie on a 0.5 dB grid (multiples of 0.5 dB); each
// runs until --min-events error events (or --max-bits, which fails the search).
// The walk starts one step below the grid point where the equaliser's design
// predicts BER, Q(d_min / (2 sqrt(MSE))) with d_min the least distance of the
// designed target (channel/targets/TargetDistance.h), and steps up (or down) until one
// point is at or above BER and its
// neighbour below it. A search that cannot get there (a point stops at
// --max-bits short of --min-events events and below BER, or no SNR_p from -20
// to 80 dB crosses BER) gives a row that says why, and the sweep goes on. log10(BER) is then interpolated linearly in
// SNR_p between the two; the interval ends interpolated the same way give the low and high SNR. A signal stops the
// search in progress at its point's next block and begins no further search.

#include <vector>

#include "app/commands/sweeps/DensityBerTable.h"
#include "app/commands/sweeps/SweepPoints.h"

constexpr long kFindGridMilliDb = 500;

// The grid point the walk starts from (see above).
long FindStartMilliDb(const BerRequest& ber, const TDensityBerRequest& density, long densityMilli,
                      const TTargetChoice& target);

// The SNR at which log10(ber) reaches log10(wanted) on the line through (snr1, ber1) and (snr2, ber2).
double InterpolatedSnrDb(double snr1, double ber1, double snr2, double ber2, double wanted);

// The answer between the point at or above the BER sought (high) and its
// neighbour below it (low); each interval end is a row's own, a point without
// error events bounded by its target's least-distance events (RowInterval).
TDensityFindRow StraddledRow(double wanted, const TSweepRow& high, const TSweepRow& low);

// Whether a row (read back) is the search's of the pair: its density and target.
bool IsAtPoint(const TDensityFindRow& row, const TSweepPoint& pair);

// The straddling rows of a search and its answer.
struct TDensityFindResult {
  bool stopped = false;  // a signal cut the search short: row is not set
  TDensityFindRow row;
  std::vector<TSweepRow> points;  // every point simulated, in the order run
};

// A row with its failure set when no SNR_p from -20 to 80 dB straddles the BER
// or a point stops at --max-bits before --min-events events.
// With a detector (--detector) the search runs it and its row holds the channel's distance bound.
TDensityFindResult FindRequiredSnr(const BerRequest& ber, const TDensityBerRequest& density, long densityMilli,
                                   const TTargetChoice& target, const BerSweepProgress& progress = {},
                                   const TDetectorChoice* detector = nullptr);

// The loop's step that runs the search of pairs[index] (app/commands/sweeps/SweepLoop.h):
// none when a signal cut it short. Holds the references it is given.
SweepStep<TDensityFindRow> SearchStep(const BerRequest& ber, const TDensityBerRequest& density,
                                      const std::vector<TSweepPoint>& pairs, const BerSweepProgress& progress);
