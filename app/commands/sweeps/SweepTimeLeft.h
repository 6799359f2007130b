#pragma once
// The time a `ber` sweep has left, for its progress lines. A sweep of points
// has the seconds a bit took in the points this run finished, times the bits
// the points after the one running are expected to take: their budget with
// --bits; with --min-events, the bits of the last points of their curve
// (density and target) grown by the ratio between them, else those of a
// finished point at the same SNR, else the last point's, at most --max-bits.
// --find's searches have the mean time of the searches this run finished.
// Neither is known before a step (a point, or a search) has finished.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/SweepPoints.h"

// Where the sweep's running step stands.
struct TStepNow {
  std::size_t index = 0;      // the step running, from 0
  double secondsSoFar = 0;    // since the step started
  double ownSecondsLeft = 0;  // a point's own estimate of its rest (unused for a search)
};

class SweepTimeLeft {
 public:
  // steps: the sweep's points, or with searches --find's (density, target) pairs.
  SweepTimeLeft(const BerRequest& request, std::vector<TSweepPoint> steps, bool searches);

  // Step `index` finished in this run: a point after `bits` bits, either after `seconds`.
  void StepFinished(std::size_t index, std::uint64_t bits, double seconds);
  // The seconds left of the whole sweep; none before a step finished in this run.
  std::optional<double> SecondsLeft(const TStepNow& now) const;
  // The bits point `index`, not yet run, is expected to take (see above).
  double ExpectedBits(std::size_t index) const;

 private:
  bool SameCurveAsLast(std::size_t index) const;

  const BerRequest& request_;
  std::vector<TSweepPoint> steps_;
  bool searches_;
  std::size_t finished_ = 0;
  double seconds_ = 0, bits_ = 0;
  std::optional<std::size_t> last_, previous_;  // the last two points finished, in order
  double lastBits_ = 0, previousBits_ = 0;
  std::map<long, double> bitsAtSnr_;  // the bits of the last point finished at each SNR
  double bitsAfterLast_ = 0;          // the expected bits of the points after the one after last_
};
