#pragma once
// One point of a BER sweep over a recording channel: random frames written
// with a quiet medium around them, read back at the channel's density, with
// electronic noise (and transition jitter), equalised toward the target and
// detected on its trellis. Counts channel-bit errors and their events
// (closed by m agreeing bits) and, for a precoder 1/(1 xor D^P), user-bit
// errors. The noise and jitter of frame f are fixed functions of (seed, stream, f),
// as for the ideal channel; the same thread-count independence and shards hold.
//
// Frame f: its Nf written bits c are RandomBits(seed, kDensityBitsStream, f);
// its noise StandardNormals(seed, kDensityNoiseStream, SnrKeyedIndex(snr, f))
// times sigma; its jitter StandardNormals(seed, kDensityJitterStream,
// SnrKeyedIndex(snr, f)) times sigma_j. Neither the density nor the target
// enters: every target and density of a sweep sees the same data and noise
// (common random numbers), and a row is reproduced by running its point alone.
// The streams and SnrKeyedIndex are in DensityStreams.h, the frame's chain
// from bits to the detector's input in DensityFrame.h. User bits: the written
// bits are drawn directly (the precoder is a bijection) and a_k = c_k xor c_{k-P}
// (c_{-1 ... -P} = 0; P = 0: a = c) derived from them, for every P at once.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "channel/Equalizer.h"
#include "channel/PeakSnr.h"  // SigmaForPeakSnrDb

struct TDensityBerPointSettings {
  TEqualizerSettings equalizer;   // channel, target, taps, jitter; sigma is set from snrMilliDb
  long snrMilliDb = 20000;        // SNR_p in thousandths of a dB: sigma^2 = 10^(-SNR_p/10)
  std::vector<int> precoders{4};  // user bits counted for each P in {0, 1, 2, 4}
  std::uint64_t seed = 1;
  int frameBits = 4096;             // Nf
  std::uint64_t maxBits = 1000000;  // whole frames, at least one
  std::uint64_t minEvents = 0;      // 0: exactly the budget; else stop at this many channel-bit error events
  int threads = 1;                  // 0: every core
  int shardIndex = 0, shardCount = 1;
  // When set, no further block is begun: the point is cut short and its counts are partial.
  const std::atomic<bool>* stop = nullptr;
};

struct TDensityBerCounts {
  std::uint64_t frames = 0, bits = 0, bitErrors = 0, errorEvents = 0;
  std::vector<std::uint64_t> userBitErrors;  // one a precoder, in the settings' order
  TDensityBerCounts& operator+=(const TDensityBerCounts& other);
  friend bool operator==(const TDensityBerCounts&, const TDensityBerCounts&) = default;
};

// The equaliser the point runs with: its settings' design at sigma = 10^(-SNR_p/20).
TEqualizerDesign DesignDensityPointEqualizer(const TDensityBerPointSettings& settings);

// Designs the equaliser for the point, then runs frames as RunBerPoint does
// (blocks in frame order, the stop at a block boundary, independent of the
// thread count). Throws std::invalid_argument, TIllConditionedDesign.
TDensityBerCounts RunDensityBerPoint(const TDensityBerPointSettings& settings,
                                     const std::function<void(const TDensityBerCounts&)>& progress = {});
