#pragma once
// Detectors of the E2PR4 channel's noisy samples r[k] = c[k] + n[k].
//
// Viterbi: maximum-likelihood sequence detection over a 16-state trellis, the
// state being the last four precoded bits, with the squared Euclidean branch
// metric (r - c)^2. Decisions take one bit per state and sample (2 bytes a
// sample), so inputs of 10^7 samples fit. A terminated frame is followed by four
// tail samples of precoded bits 0 and ends in state 0; an unterminated one ends
// in its best state. The fast detector picks its vector code at run time; the
// reference is the same recursion written plainly and gives the same bits.

#include <cstdint>
#include <span>
#include <vector>

#include "channel/ChannelModel.h"

enum class TTermination { Terminated, Unterminated };

// A state is the target's memory: the last four precoded bits.
constexpr int kTrellisStates = 1 << kTargetMemory;
// The bits of 0 after a terminated frame's data, one for each bit of the state, lead back to state 0.
constexpr int kTailSamples = kTargetMemory;

// The number of data samples in `sampleCount` samples (less the tail when terminated); -1 when too few.
long long DataSampleCount(std::size_t sampleCount, TTermination termination);

// samples: for Terminated, the data samples followed by the 4 tail samples.
// Returns the detected precoded bits of the data samples.
std::vector<std::uint8_t> DetectViterbi(std::span<const double> samples,
                                        TTermination termination = TTermination::Terminated);
// The plain scalar twin of DetectViterbi: the reference it is tested against.
std::vector<std::uint8_t> DetectViterbiReference(std::span<const double> samples,
                                                 TTermination termination = TTermination::Terminated);

// A Viterbi detector that keeps its decision memory between frames.
class TViterbiDetector {
 public:
  // precoded receives DataSampleCount(samples.size(), termination) bits.
  void Detect(std::span<const double> samples, TTermination termination, std::span<std::uint8_t> precoded);
  // Two frames of one length side by side (faster than one after the other), with the same bits.
  void DetectPair(std::span<const double> firstSamples, std::span<const double> secondSamples, TTermination termination,
                  std::span<std::uint8_t> firstPrecoded, std::span<std::uint8_t> secondPrecoded);
  // Four frames of one length side by side (faster still where the processor has AVX-512), with the same bits.
  void DetectQuad(const std::span<const double> samples[4], TTermination termination,
                  const std::span<std::uint8_t> precoded[4]);

 private:
  // The decisions of the frames under way.
  std::uint16_t* Decisions(int frame, std::size_t steps);

  std::vector<std::uint16_t> decisions_[4];
};

// The threshold detector: each sample to the nearest level of -3 ... +3; the
// user bit is 1 when that level is odd (the precoder lets one sample decide one bit).
std::vector<std::uint8_t> DetectThreshold(std::span<const double> samples);
void DetectThreshold(std::span<const double> samples, std::span<std::uint8_t> userBits);

// User bits a[k] = b[k] xor b[k - kPrecoderDelay] of precoded bits starting from zero history.
std::vector<std::uint8_t> UserBitsFromPrecoded(std::span<const std::uint8_t> precoded);
void UserBitsFromPrecoded(std::span<const std::uint8_t> precoded, std::span<std::uint8_t> userBits);
