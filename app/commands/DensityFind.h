#pragma once
// --find BER: for each density and target, the SNR_p at which the channel-bit
// BER reaches BER. The points lie on a 0.5 dB grid (multiples of 0.5 dB); each
// runs until --min-events error events (or --max-bits, which fails the search).
// The walk starts one step below the grid point where the equaliser's design
// predicts BER, Q(d_min / (2 sqrt(MSE))) with d_min the least distance of the
// designed target (channel/TargetDistance.h), and steps up (or down) until one
// point is at or above BER and its
// neighbour below it. log10(BER) is then interpolated linearly in SNR_p
// between the two; the interval ends interpolated the same way give the low
// and high SNR. A signal stops the search in progress at its point's next
// block and begins no further search.

#include <vector>

#include "app/commands/DensitySweep.h"

constexpr long kFindGridMilliDb = 500;

// The grid point the walk starts from (see above).
long FindStartMilliDb(const BerRequest& ber, const TDensityBerRequest& density, long densityMilli,
                      const TTargetChoice& target);

// The SNR at which log10(ber) reaches log10(wanted) on the line through (snr1, ber1) and (snr2, ber2).
double InterpolatedSnrDb(double snr1, double ber1, double snr2, double ber2, double wanted);

// The straddling rows of a search and its answer.
struct TDensityFindResult {
  bool stopped = false;  // a signal cut the search short: row is not set
  TDensityFindRow row;
  std::vector<TDensityBerRow> points;  // every point simulated, in the order run
};

// Throws std::runtime_error when no SNR_p from -20 to 80 dB straddles the BER or
// a point stops at --max-bits before --min-events events.
TDensityFindResult FindRequiredSnr(const BerRequest& ber, const TDensityBerRequest& density, long densityMilli,
                                   const TTargetChoice& target, const BerSweepProgress& progress = {});

// Told each search's row when it is finished, in order.
using DensityFindFinished = std::function<void(const TDensityFindRow& row)>;

// The (density, target) pairs searched, in the table's order.
std::vector<TDensityPoint> DensityFindPoints(const TDensityBerRequest& density);

// The rows of the searches from the pair firstRow (from 0) on: all of them, or
// those finished before a signal came.
std::vector<TDensityFindRow> RunDensityFind(const BerRequest& ber, const TDensityBerRequest& density,
                                            const BerSweepProgress& progress = {},
                                            const DensityFindFinished& finished = {}, std::size_t firstRow = 0);
