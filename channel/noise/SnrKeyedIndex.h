#pragma once
// The index under which a BER point draws frame f's noise at an SNR: the noise
// and the jitter of a frame are keyed by the SNR as well as the frame, so every
// point of a sweep draws its own, while the data bits are keyed by the frame
// alone, so every point, density and target sees the same data.

#include <cstdint>
#include <stdexcept>

// The SNR in thousandths of a dB lies in -2^23 ... 2^23 - 1 and the frame in 0 ... 2^40 - 1.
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
