#pragma once
// Where the density channel's random numbers come from. The streams stay apart
// from the ideal channel's (kBerBitsStream and kBerNoiseStream, 0xBE00000x,
// and kRunNoiseStream 0xFFFFFFFF), so the two never share a value.
//
// The noise and the jitter of a frame are keyed by the SNR as well as the
// frame, so every point of a sweep draws its own; the written bits are keyed by
// the frame alone, so every point, density and target sees the same data.

#include <cstdint>
#include <stdexcept>

constexpr std::uint32_t kDensityBitsStream = 0xDE000001;
constexpr std::uint32_t kDensityNoiseStream = 0xDE000002;
constexpr std::uint32_t kDensityJitterStream = 0xDE000003;

// The SNR in thousandths of a dB lies in -2^23 ... 2^23 - 1 and the frame below 2^40.
constexpr long kSnrKeyLimitMilliDb = 1L << 23;
constexpr std::uint64_t kSnrKeyFrames = std::uint64_t{1} << 40;

// The index of frame f at an SNR: ((milliDb + 2^23) << 40) | f, one index for
// each pair, so two points never share noise. Throws std::out_of_range outside the limits.
constexpr std::uint64_t SnrKeyedIndex(long snrMilliDb, std::uint64_t frame) {
  if (snrMilliDb < -kSnrKeyLimitMilliDb || snrMilliDb >= kSnrKeyLimitMilliDb)
    throw std::out_of_range("the SNR lies within +-8388 dB");
  if (frame >= kSnrKeyFrames) throw std::out_of_range("a point has fewer than 2^40 frames");
  return (static_cast<std::uint64_t>(snrMilliDb + kSnrKeyLimitMilliDb) << 40) | frame;
}
