#pragma once
// The points of a `ber` sweep and how one runs. On the ideal channel a point
// is an SNR; on a recording channel every density of the channel range, every
// target, every SNR_p, in that order (density outermost), and a point designs
// its equaliser at its own SNR (the design the simulation uses) and reports
// the design's figures beside its counts. With --detector every detector of a
// target has its SNR points (density, target, detector, SNR, outermost first)
// and its row reports the detector's figures too. What differs by channel
// are its point settings (PointSettings); the one point runner
// (channel/ber/PointRunner.h) runs both, and the rest is the same for both.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/DensityBerRequest.h"
#include "app/commands/sweeps/SweepLoop.h"
#include "app/commands/sweeps/SweepRow.h"
#include "channel/ber/PointRunner.h"

// A point of the sweep: where it is and what it runs.
struct TSweepPoint {
  std::optional<TRecordingPlace> recording;  // none: the ideal channel
  const TTargetChoice* target = nullptr;     // the point's target: a recording one's, or the ideal one's named
  long snrMilliDb = 0;
  const TDetectorChoice* detector = nullptr;  // with --detector, the point's; none: the plain Viterbi
};

// The ideal channel's target named at the point, as tables print it; empty: none.
std::string IdealTargetName(const TSweepPoint& point);

// Whether a row (read back) is the point's: its SNR and, on a recording channel, its density and target.
bool IsAtPoint(const TSweepRow& row, const TSweepPoint& point);

// Told of a point's start (no bits yet), of its counts as they grow, and of its end.
using BerSweepProgress = std::function<void(const TSweepPoint& point, const TPointCounts& counts, bool pointDone)>;

// The points of the sweep, in the table's order.
std::vector<TSweepPoint> SweepPointsOf(const BerRequest& ber, const TDensityBerRequest& density);
// The recording channel's (density, target) pairs, with --detector (density, target, detector),
// in the table's order: --find's searches.
std::vector<TSweepPoint> DensityTargetPairsOf(const TDensityBerRequest& density);

// The one point runner's settings for the point: the sweep's budget, seed,
// threads and shard, and on a recording channel its equaliser and precoder.
TPointSettings PointSettings(const BerRequest& ber, const TDensityBerRequest& density, const TSweepPoint& point);

// Runs one point into its row; its counts are partial when a signal came meanwhile. Throws
// std::invalid_argument, or TIllConditionedDesign naming the point.
TSweepRow RunSweepPoint(const BerRequest& ber, const TDensityBerRequest& density, const TSweepPoint& point,
                        const BerSweepProgress& progress = {});

// The loop's step that runs points[index] (app/commands/sweeps/SweepLoop.h): none when
// a signal cut the point short. Holds the references it is given.
SweepStep<TSweepRow> PointStep(const BerRequest& ber, const TDensityBerRequest& density,
                               const std::vector<TSweepPoint>& points, const BerSweepProgress& progress);

// The rows of the points from the point firstPoint (from 0) on: all of them,
// or those finished before a signal came.
std::vector<TSweepRow> RunSweep(const BerRequest& ber, const TDensityBerRequest& density,
                                const BerSweepProgress& progress = {}, const SweepRowFinished<TSweepRow>& finished = {},
                                std::size_t firstPoint = 0);
