#pragma once
// Detector inputs that make the Viterbi passes tie: samples on a grid of
// quarters, so the squared distances to integer and half-integer levels are
// exact and many metrics tie exactly. Shared by the detector's tests and the
// kernel table's, which both hold every pass to its scalar twin on them.

#include <cstdint>
#include <vector>

#include "channel/simulator/RandomBits.h"

inline std::vector<double> TyingSamples(std::size_t length, std::uint64_t index) {
  std::vector<std::uint8_t> bits(4 * length);
  RandomBits(5, 9, index, bits);
  std::vector<double> samples(length);
  for (std::size_t k = 0; k < length; ++k)
    samples[k] = 0.25 * (bits[4 * k] + 2 * bits[4 * k + 1] + 4 * bits[4 * k + 2]) - 1.0 - bits[4 * k + 3];
  return samples;
}
