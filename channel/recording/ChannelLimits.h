#pragma once
// How far each setting of a recording channel goes where it is chosen. The
// detection window's controls step through a grid the picture can show; the
// commands take what the equaliser can design. The option reader and the
// window's controls read these rows, nothing else holds the numbers.

#include "channel/targets/TargetTable.h"

struct TChannelLimits {
  // Ds from lowest to highest in thousandths, in steps of densityStepMilli; with
  // lowestDensityExcluded, Ds above lowest.
  long lowestDensityMilli = 0;
  bool lowestDensityExcluded = false;
  long highestDensityMilli = 0;
  long densityStepMilli = 1;
  int fewestTaps = 1, mostTaps = 1;
  double mostJitter = 0;  // sigma_j / T from 0
  double jitterStep = 0;  // 0: any value
  // The lengths L of the generalised targets gpr:L.
  int shortestGeneralised = 5, longestGeneralised = 5;
};

// The detection window's channel row: the optimised target is gpr:5.
inline constexpr TChannelLimits kWindowChannelLimits{500, false, 4000, 100, 1, 31, 0.2, 0.01, 5, 5};
// The commands' (equalizer, ber): Ds in (0, 10], three decimals.
inline constexpr TChannelLimits kCommandChannelLimits{0, true, 10000, 1, 1, 63, 1, 0, 2, 5};

// A target of the table the limits let one choose: an offered fixed one, or a generalised one of a length within them.
inline bool OffersTarget(const TChannelLimits& limits, const TTargetRow& row) {
  return row.offered &&
         (!row.Generalised() || (row.length >= limits.shortestGeneralised && row.length <= limits.longestGeneralised));
}
