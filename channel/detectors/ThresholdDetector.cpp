#include <algorithm>

#include "channel/detectors/Detection.h"

void DetectThreshold(std::span<const double> samples, std::span<std::uint8_t> userBits) {
  // The level's index 0 ... 6 counts from -3: truncation of a number >= 0 rounds it
  // down without a library call, so the loop runs on vectors.
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const int index = static_cast<int>(std::min(std::max(samples[k], -3.5), 3.49) + 3.5);
    userBits[k] = static_cast<std::uint8_t>((index + 1) & 1);  // level index - 3 is odd
  }
}

std::vector<std::uint8_t> DetectThreshold(std::span<const double> samples) {
  std::vector<std::uint8_t> userBits(samples.size());
  DetectThreshold(samples, userBits);
  return userBits;
}

void UserBitsFromPrecoded(std::span<const std::uint8_t> precoded, std::span<std::uint8_t> userBits) {
  for (std::size_t k = 0; k < precoded.size(); ++k)
    userBits[k] = k < kPrecoderDelay ? precoded[k] : precoded[k] ^ precoded[k - kPrecoderDelay];
}

std::vector<std::uint8_t> UserBitsFromPrecoded(std::span<const std::uint8_t> precoded) {
  std::vector<std::uint8_t> userBits(precoded.size());
  UserBitsFromPrecoded(precoded, userBits);
  return userBits;
}
