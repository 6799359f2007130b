#pragma once
// Error events of a detector: a stretch where the detected precoded path
// leaves the sent one. An event opens at the first differing bit and closes
// before the first run of four agreeing bits, which brings the trellis state back
// to the sent one; its length counts from its first to its last differing bit.
// Both paths start from the same zero history.

#include <cstdint>
#include <span>
#include <vector>

struct TErrorEvent {
  std::int64_t start;   // index of its first differing bit
  std::int64_t length;  // bits from its first to its last differing bit
};

std::vector<TErrorEvent> FindErrorEvents(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> detected);
// The events of a target of memory `memory`: `memory` agreeing bits bring its state back to the sent one.
std::vector<TErrorEvent> FindErrorEvents(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> detected,
                                         int memory);
std::uint64_t CountErrorEvents(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> detected);

// Positions where the two bit sequences differ.
std::uint64_t CountBitErrors(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> detected);
