#pragma once
// The points of a recording-channel BER sweep: every density of the channel
// range, every target, every SNR_p, in that order (density outermost). A point
// designs its equaliser at its own SNR (the design the simulation uses) and
// reports the design's noise enhancement, SNR loss and effective detector SNR
// beside its counts. A signal (app/commands/SweepInterrupt.h) stops the point
// in progress at its next block and begins no further point.

#include <cstddef>
#include <functional>
#include <vector>

#include "app/commands/BerCommand.h"
#include "app/commands/DensityBerRequest.h"
#include "app/commands/DensityBerTable.h"

// A point of the sweep: where it is and what it runs.
struct TDensityPoint {
  long densityMilli = 0;
  const TTargetChoice* target = nullptr;
  long snrMilliDb = 0;
};

// Told each point's row when it is finished, in order.
using DensityRowFinished = std::function<void(const TDensityBerRow& row)>;

// The points of the sweep, in the table's order.
std::vector<TDensityPoint> DensitySweepPoints(const BerRequest& ber, const TDensityBerRequest& density);

TPointSettings DensityPointSettings(const BerRequest& ber, const TDensityBerRequest& density,
                                    const TDensityPoint& point);

// Runs one point; its counts are partial when a signal came meanwhile. Throws std::invalid_argument, or
// TIllConditionedDesign naming the point.
TDensityBerRow RunDensityRow(const BerRequest& ber, const TDensityBerRequest& density, const TDensityPoint& point,
                             const BerSweepProgress& progress = {});

// The rows of the points from the point firstPoint (from 0) on: all of them,
// or those finished before a signal came.
std::vector<TDensityBerRow> RunDensitySweep(const BerRequest& ber, const TDensityBerRequest& density,
                                            const BerSweepProgress& progress = {},
                                            const DensityRowFinished& finished = {}, std::size_t firstPoint = 0);
