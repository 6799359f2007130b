#pragma once
// The channel model of one run: precoder 1/(1 xor D^4), the E2PR4 target
// 1 + 2D - 2D^3 - D^4 applied to the precoded bits taken as 0 and 1, and the
// NRZI mapping b xor Db. Every sequence starts from zero history.

#include <cstdint>

constexpr int kBitsPerRun = 40;

// Fills precoded, sampled and nrzi from raw, symbol by symbol.
void EncodeChannel(const std::int32_t raw[kBitsPerRun], std::int32_t precoded[kBitsPerRun],
                   std::int32_t sampled[kBitsPerRun], std::int32_t nrzi[kBitsPerRun]);
