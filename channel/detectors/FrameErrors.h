#pragma once
// The errors of one detected frame, counted in one pass: the Viterbi detector's
// bit errors and error events, and the threshold detector's bit errors on the
// same samples. The same counts as UserBitsFromPrecoded, CountBitErrors,
// CountErrorEvents and DetectThreshold one after the other; the AVX-512 pass
// packs 64 bits of a kind into one word and counts them with popcounts.

#include <cstdint>
#include <span>

struct TFrameErrors {
  std::uint64_t bitErrors = 0;        // user bits the Viterbi detector got wrong
  std::uint64_t errorEvents = 0;      // its error events (on the precoded bits)
  std::uint64_t thresholdErrors = 0;  // user bits the threshold detector got wrong
  friend bool operator==(const TFrameErrors&, const TFrameErrors&) = default;
};

// The frame as sent and as detected; every span holds the frame's L data bits or samples.
struct TFrameBits {
  std::span<const std::uint8_t> userBits, precoded, detected;
  std::span<const double> samples;
};

// Through the widest pass this processor runs.
TFrameErrors CountFrameErrors(const TFrameBits& frame);

namespace frame_errors {
using TCount = TFrameErrors(const TFrameBits& frame);
// The plain twin, a bit at a time.
TCount CountScalar;
// 64 bits at a time; only where the processor has AVX-512 (F, BW and VL).
TCount CountAvx512;
}  // namespace frame_errors
