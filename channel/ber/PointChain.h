#pragma once
// What a point runs, built once from its settings: the frame source and the
// detector's context (the ideal channel with the E2PR4 target and white noise,
// or a recording channel through its equaliser designed at the point's SNR,
// with the disturbance the equaliser leaves). RunPoint and CollectSoftValues
// (SoftValuePoint.h) both walk this one chain (PointWalk.h).

#include <cstdint>
#include <memory>

#include "channel/ber/FrameSource.h"
#include "channel/ber/PointRunner.h"
#include "channel/detectors/Detector.h"

struct TPointChain {
  std::unique_ptr<TFrameSource> source;
  TDetectorContext context;
};

// Throws std::invalid_argument for settings a point cannot run (RunPoint's list).
void CheckPointSettings(const TPointSettings& settings);

// The frames the point's bit budget holds: whole frames, at least one.
std::uint64_t PointFrameCount(const TPointSettings& settings);

// The chain of checked settings. Throws std::invalid_argument for a detector
// it cannot build, and TIllConditionedDesign for an equaliser it cannot design.
TPointChain BuildPointChain(const TPointSettings& settings);
