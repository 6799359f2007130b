/*
 * Decides each sample on its own from its nearest level, whose parity is the user bit, and turns
 * precoded bits into user bits by XORing bits kTailSamples apart.
 */
#include <algorithm>
#include <cmath>

#include "channel/Detection.h"

void DetectThreshold(std::span<const double> samples, std::span<std::uint8_t> userBits) {
  for (std::size_t k = 0; k < samples.size(); ++k) {
    // Halves round upward and the clamp holds outlying samples at the end levels: 1.5 becomes 2,
    // bit 0, and -3.7 becomes -3, bit 1.
    const double level = std::clamp(std::floor(samples[k] + 0.5), -3.0, 3.0);
    userBits[k] = static_cast<std::uint8_t>(static_cast<int>(level) & 1);
  }
}

std::vector<std::uint8_t> DetectThreshold(std::span<const double> samples) {
  std::vector<std::uint8_t> userBits(samples.size());
  DetectThreshold(samples, userBits);
  return userBits;
}

void UserBitsFromPrecoded(std::span<const std::uint8_t> precoded, std::span<std::uint8_t> userBits) {
  // The first kTailSamples bits pass through, as if zeros came before them. The two spans must not
  // overlap, since a later k reads precoded[k - kTailSamples] again.
  for (std::size_t k = 0; k < precoded.size(); ++k)
    userBits[k] = k < kTailSamples ? precoded[k] : precoded[k] ^ precoded[k - kTailSamples];
}

std::vector<std::uint8_t> UserBitsFromPrecoded(std::span<const std::uint8_t> precoded) {
  std::vector<std::uint8_t> userBits(precoded.size());
  UserBitsFromPrecoded(precoded, userBits);
  return userBits;
}
