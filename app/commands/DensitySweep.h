#pragma once
// The points of a recording-channel BER sweep: every density of the channel
// range, every target, every SNR_p, in that order (density outermost). A point
// designs its equaliser at its own SNR (the design the simulation uses) and
// reports the design's noise enhancement, SNR loss and effective detector SNR
// beside its counts.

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

TDensityBerPointSettings DensityPointSettings(const BerRequest& ber, const TDensityBerRequest& density,
                                              const TDensityPoint& point);

// Runs one point. Throws std::invalid_argument, or TIllConditionedDesign naming the point.
TDensityBerRow RunDensityRow(const BerRequest& ber, const TDensityBerRequest& density, const TDensityPoint& point,
                             const BerSweepProgress& progress = {});

std::vector<TDensityBerRow> RunDensitySweep(const BerRequest& ber, const TDensityBerRequest& density,
                                            const BerSweepProgress& progress = {});
