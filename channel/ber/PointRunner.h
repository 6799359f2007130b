#pragma once
// One point of a BER sweep, on either channel: a frame source (the ideal
// channel with its target, or a recording channel at a density with its
// equaliser; the frame sources beside this file) feeding a detector of the detector table
// (channel/detectors/) whose decisions the source counts.
//
// Every random number of frame f is a fixed function of (seed, SNR, f),
// whatever the point's place in a sweep, so one SNR run alone gives its row of
// any sweep (the streams: channel/noise/NoiseStreams.h). Frames run in blocks of
// consecutive indices (BlockWalk.h); a run with an event target stops at the first
// block boundary, in frame order, where the target or the bit budget is met, so
// the counts do not depend on the thread count (oneTBB runs the blocks). Shards
// split a point between processes: shard I of N takes the frames f = I (mod N).

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "channel/ber/PointCounts.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/recording/Equalizer.h"

struct TPointSettings {
  // None: the ideal channel with idealTarget, SNR := 10 log10((|g|^2 / 4) / sigma^2).
  // Else a recording channel (channel, target, taps, jitter; its sigma is set
  // from the SNR, SNR_p: sigma^2 = 10^(-SNR_p/10)).
  std::optional<TEqualizerSettings> recording;
  // The ideal channel's target. None: E2PR4 with its own frames, its user bits through 1/(1 xor D^4)
  // and the threshold detector alongside. A target named (E2PR4 too, so that targets compare alike)
  // counts as a recording channel does.
  std::optional<TPartialResponseTarget> idealTarget;
  std::vector<int> precoders{4};        // user bits counted for each P in {0, 1, 2, 4}, but on the ideal E2PR4 channel
  TDetectorChoice detector{"viterbi"};  // a row of the detector table, its order and form
  long snrMilliDb = 12000;              // within +-8388 dB (SnrKeyedIndex)
  std::uint64_t seed = 1;
  int frameBits = 4096;             // Nf, data bits per frame (the target's m tail bits follow)
  std::uint64_t maxBits = 1000000;  // the bit budget: whole frames, at least one, at most 2^40
  std::uint64_t minEvents = 0;      // 0: exactly the budget; else stop at this many error events
  int threads = 1;                  // 0: every core
  int shardIndex = 0;               // this process takes frames f = shardIndex (mod shardCount);
  int shardCount = 1;               //   more than one shard needs minEvents = 0
  // When set, no further block is begun: the point is cut short and its counts are partial.
  const std::atomic<bool>* stop = nullptr;
};

// The frames of a block: a fixed function of the frame length.
int FramesPerBlock(int frameBits);

// Whether the point counts written bits and the user bits of its precoders
// (a recording channel, or the ideal channel with a target named).
bool CountsWrittenBits(const TPointSettings& settings);

// A recording channel's equaliser, as the point runs it: its design at sigma = 10^(-SNR_p/20).
// Throws std::invalid_argument for the ideal channel, and what DesignEqualizer throws.
TEqualizerDesign DesignPointEqualizer(const TPointSettings& settings);

// Builds the point's frame source and detector, as RunPoint does before its first frame, and
// throws what RunPoint would throw then: a detector refused on a context is refused up front.
void CheckPointDetector(const TPointSettings& settings);

// Runs the point on its own arena of threads; progress gets the counts so far after every
// block, in frame order, one call at a time (from any of the point's threads).
// Throws std::invalid_argument for settings it cannot run (a frame length below 1,
// a shard outside 0 ... shardCount - 1, shards with an event target, more than
// 2^40 frames, a precoder other than 0, 1, 2, 4, a detector it cannot build),
// and TIllConditionedDesign for an equaliser it cannot design.
TPointCounts RunPoint(const TPointSettings& settings, const std::function<void(const TPointCounts&)>& progress = {});
