#pragma once
// The channel model: precoder 1/(1 xor D^4), the E2PR4 target
// 1 + 2D - 2D^3 - D^4 applied to the precoded bits taken as 0 and 1, and the
// NRZI mapping b xor Db. Every sequence starts from zero history. The steps
// take spans of any length (a run's 40 bits, a detection frame of thousands);
// the spans of one call have the same length.

#include <cstdint>
#include <span>

constexpr int kBitsPerRun = 40;
// The precoder's delay: a precoded bit is its raw bit xor the precoded bit four before it.
constexpr int kPrecoderDelay = 4;
// The target's memory: a sample depends on its precoded bit and the four before it.
constexpr int kTargetMemory = 4;

// precoded[k] = raw[k] xor precoded[k - kPrecoderDelay].
void PrecodeBits(std::span<const std::int32_t> raw, std::span<std::int32_t> precoded);
void PrecodeBits(std::span<const std::uint8_t> raw, std::span<std::uint8_t> precoded);

// sampled[k] = b[k] + 2b[k-1] - 2b[k-3] - b[k-4] of the precoded bits b: integers -3 ... +3.
void TargetSamples(std::span<const std::int32_t> precoded, std::span<std::int32_t> sampled);
void TargetSamples(std::span<const std::uint8_t> precoded, std::span<double> sampled);

// nrzi[k] = precoded[k] xor precoded[k-1].
void NrziBits(std::span<const std::int32_t> precoded, std::span<std::int32_t> nrzi);

// Fills precoded, sampled and nrzi from raw, the three steps above.
void EncodeChannel(std::span<const std::int32_t> raw, std::span<std::int32_t> precoded, std::span<std::int32_t> sampled,
                   std::span<std::int32_t> nrzi);
// One run's 40 bits.
void EncodeChannel(const std::int32_t raw[kBitsPerRun], std::int32_t precoded[kBitsPerRun],
                   std::int32_t sampled[kBitsPerRun], std::int32_t nrzi[kBitsPerRun]);
