#pragma once
// Seeded random frames for the detector tests: precoded bits, their noiseless
// samples (with the 4 tail samples of a terminated frame) and noise of a given sigma.

#include <cstdint>
#include <vector>

#include "channel/detectors/Detection.h"
#include "channel/noise/Noise.h"
#include "channel/simulator/ChannelModel.h"

struct TTestFrame {
  std::vector<std::uint8_t> userBits, precoded;  // the data bits only
  std::vector<double> samples;                   // data samples, then the tail when terminated
};

inline TTestFrame MakeTestFrame(std::size_t dataBits, TTermination termination, double sigma, std::uint64_t seed,
                                std::uint64_t index = 0) {
  const std::size_t tail = termination == TTermination::Terminated ? kTailSamples : 0;
  TTestFrame frame;
  frame.userBits.resize(dataBits);
  RandomBits(seed, 100, index, frame.userBits);
  std::vector<std::uint8_t> precoded(dataBits + tail, 0);
  PrecodeBits(frame.userBits, std::span<std::uint8_t>(precoded.data(), dataBits));
  frame.precoded.assign(precoded.begin(), precoded.begin() + dataBits);
  frame.samples.resize(dataBits + tail);
  TargetSamples(precoded, frame.samples);
  std::vector<double> noise(frame.samples.size());
  StandardNormals(seed, 101, index, noise);
  for (std::size_t k = 0; k < noise.size(); ++k) frame.samples[k] += sigma * noise[k];
  return frame;
}
