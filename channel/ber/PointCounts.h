#pragma once
// What a BER point counts, for either channel. The ideal channel's user bits
// pass its precoder 1/(1 xor D^4) on the way in, so its bit errors are user-bit
// errors and its threshold detector is counted alongside; a recording
// channel's bit errors, and those of the ideal channel with another target,
// are written-bit errors, and their user-bit errors are counted for each
// precoder the point asks for.

#include <cstdint>
#include <span>
#include <vector>

struct TPointCounts {
  std::uint64_t frames = 0;
  std::uint64_t bits = 0;                         // data bits detected
  std::uint64_t bitErrors = 0;                    // ideal E2PR4: user bits wrong; else written bits wrong
  std::uint64_t errorEvents = 0;                  // the detector's error events
  std::uint64_t thresholdErrors = 0;              // ideal E2PR4: user bits the threshold detector got wrong
  std::vector<std::uint64_t> userBitErrors = {};  // else: one a precoder, in the settings' order
  // A soft-output detector's values over the data bits: the sum of |LLR|, and
  // the bits whose LLR's sign is not their x_k = 2c_k - 1 (an LLR of 0 has neither sign).
  double absLlrSum = 0;
  std::uint64_t llrSignErrors = 0;

  TPointCounts& operator+=(const TPointCounts& other);
  friend bool operator==(const TPointCounts&, const TPointCounts&) = default;
};

// Adds a frame's soft values (one a sent bit) to the counts.
void CountSoftValues(std::span<const std::uint8_t> sent, std::span<const double> soft, TPointCounts& counts);
