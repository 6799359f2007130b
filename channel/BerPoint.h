#pragma once
// One point of a bit-error-rate sweep: random terminated frames through the
// channel, noise at the point's SNR, both detectors, and their errors counted.
//
// Frame f at SNR s (in thousandths of a dB) under seed S: its L user bits are
// RandomBits(S, kBerBitsStream, f), the noise of its L + 4 samples
// StandardNormals(S, kBerNoiseStream, SnrKeyedIndex(s, f)) times sigma: a fixed
// function of (S, s, f), whatever the point's place in a sweep, so one SNR run
// alone gives its row of any sweep. Frames run in blocks of consecutive indices; a run with
// an event target stops at the first block boundary, in frame order, where the
// target or the bit budget is met, so the counts do not depend on the thread count
// (oneTBB runs the blocks).

#include <atomic>
#include <cstdint>
#include <functional>

// Apart from the detection window's kRunNoiseStream (0xFFFFFFFF) and the
// recording channel's 0xDE00000x streams.
constexpr std::uint32_t kBerBitsStream = 0xBE000001;
constexpr std::uint32_t kBerNoiseStream = 0xBE000002;

struct TBerPointSettings {
  long snrMilliDb = 12000;  // within +-8388 dB (SnrKeyedIndex)
  std::uint64_t seed = 1;
  int frameBits = 4096;             // L, user bits per frame (4 tail samples follow)
  std::uint64_t maxBits = 1000000;  // the bit budget: whole frames, at least one
  std::uint64_t minEvents = 0;      // 0: exactly the budget; else stop at this many Viterbi error events
  int threads = 1;                  // 0: every core
  int shardIndex = 0;               // this process takes frames f = shardIndex (mod shardCount);
  int shardCount = 1;               //   more than one shard needs minEvents = 0
  // When set, no further block is begun: the point is cut short and its counts are partial.
  const std::atomic<bool>* stop = nullptr;
};

struct TBerCounts {
  std::uint64_t frames = 0;
  std::uint64_t bits = 0;             // user bits detected
  std::uint64_t bitErrors = 0;        // user bits the Viterbi detector got wrong
  std::uint64_t errorEvents = 0;      // the Viterbi detector's error events
  std::uint64_t thresholdErrors = 0;  // user bits the threshold detector got wrong

  TBerCounts& operator+=(const TBerCounts& other);
  friend bool operator==(const TBerCounts&, const TBerCounts&) = default;
};

// The frames of a block: a fixed function of the frame length.
int FramesPerBlock(int frameBits);

// Runs the point on its own arena of threads; progress gets the counts so far after every
// block, in frame order, one call at a time (from any of the point's threads).
// Throws std::invalid_argument for settings it cannot run (a frame length below 1,
// a shard outside 0 ... shardCount - 1, shards with an event target).
TBerCounts RunBerPoint(const TBerPointSettings& settings, const std::function<void(const TBerCounts&)>& progress = {});
