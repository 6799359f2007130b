/*
 * Computes the three sequences of a run in a single pass, since a symbol needs no precoded bit
 * later than its own.
 */
#include "channel/ChannelModel.h"

void EncodeChannel(const std::int32_t raw[kBitsPerRun], std::int32_t precoded[kBitsPerRun],
                   std::int32_t sampled[kBitsPerRun], std::int32_t nrzi[kBitsPerRun]) {
  // Terms with an index below 0 are left out.
  auto b = [precoded](int k) { return k < 0 ? 0 : precoded[k]; };
  for (int k = 0; k < kBitsPerRun; ++k) {
    precoded[k] = k < 4 ? raw[k] : raw[k] ^ precoded[k - 4];
    sampled[k] = b(k) + 2 * b(k - 1) - 2 * b(k - 3) - b(k - 4);
    // precoded[0] equals raw[0], so this too is b xor Db.
    nrzi[k] = k == 0 ? raw[0] : precoded[k] ^ precoded[k - 1];
  }
}
