#pragma once
// What the coding commands ask for: the code, by name or alist file, how it is
// decoded, and for code-ber the points on the AWGN channel.

#include <cstdint>
#include <string>

#include "app/commands/sweeps/BerRequest.h"
#include "channel/coding/DecoderSettings.h"

struct TCodingRequest {
  std::string code;  // a quasi-cyclic table's name, or an alist file
  TDecoderSettings decoder;
  SnrRange ebN0{2000, 2000, 1000};  // code-ber: Eb/N0 in thousandths of a dB
  std::uint64_t minFrameErrors = 100;
  std::uint64_t maxFrames = 1'000'000;
  std::uint64_t seed = 1;
  unsigned threads = 0;  // 0: one for each core
  bool allZero = false;
};
