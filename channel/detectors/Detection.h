#pragma once
// Detectors of the E2PR4 channel's noisy samples r[k] = c[k] + n[k].
//
// Viterbi: maximum-likelihood sequence detection over a 16-state trellis, the
// state being the last four precoded bits, with the squared Euclidean branch
// metric (r - c)^2. Decisions take one bit per state and sample (2 bytes a
// sample), so inputs of 10^7 samples fit. A terminated frame is followed by four
// tail samples of precoded bits 0 and ends in state 0; an unterminated one ends
// in its best state. TViterbi runs the same detector on any target of memory
// 1 ... 4 (the trellis of ViterbiTrellis.h). The fast detector picks its vector
// passes at run time; the reference is the same recursion written plainly and
// gives the same bits.

#include <cstdint>
#include <span>
#include <vector>

#include "channel/detectors/ViterbiTrellis.h"
#include "channel/simulator/ChannelModel.h"

// The bits of 0 after a terminated frame's data, one for each bit of the state, lead back to state 0.
constexpr int kTailSamples = kTargetMemory;

// The number of data samples in `sampleCount` samples (less the tail when terminated); -1 when too few.
long long DataSampleCount(std::size_t sampleCount, TTermination termination);

// samples: for Terminated, the data samples followed by the 4 tail samples.
// Returns the detected precoded bits of the data samples.
// Throws std::invalid_argument when a terminated frame lacks its tail.
std::vector<std::uint8_t> DetectViterbi(std::span<const double> samples,
                                        TTermination termination = TTermination::Terminated);
// The plain scalar twin of DetectViterbi: the reference it is tested against.
std::vector<std::uint8_t> DetectViterbiReference(std::span<const double> samples,
                                                 TTermination termination = TTermination::Terminated);

// The Viterbi detector of one target of memory 1 ... 4, keeping its decision
// memory between frames. On the E2PR4 target's levels it runs the E2PR4 passes,
// elsewhere the passes of any target; each the widest this processor runs.
class TViterbi {
 public:
  // The E2PR4 target's detector.
  TViterbi();
  // Any target's, by its branch levels (TrellisLevels in channel/detectors/TargetViterbi.h makes them from a target).
  // Throws std::invalid_argument for a memory outside 1 ... 4.
  explicit TViterbi(const trellis::TTargetLevels& levels);

  int Memory() const { return levels_.memory; }
  // True when the levels are the E2PR4 target's, which have passes of their own.
  bool HasE2pr4Levels() const { return e2pr4_; }
  const trellis::TTargetLevels& Levels() const { return levels_; }
  // The data bits of `sampleCount` samples: less the Memory() tail samples when terminated; -1 when too few.
  long long DataCount(std::size_t sampleCount, TTermination termination) const;

  // bits receives DataCount(samples.size(), termination) bits (the precoded bits c of the data samples).
  // Throws std::invalid_argument when the sizes do not match.
  void Detect(std::span<const double> samples, TTermination termination, std::span<std::uint8_t> bits);
  // Two frames of one length side by side (faster than one after the other), with the same bits.
  void DetectPair(std::span<const double> firstSamples, std::span<const double> secondSamples, TTermination termination,
                  std::span<std::uint8_t> firstBits, std::span<std::uint8_t> secondBits);
  // Four frames of one length side by side (faster still where the processor has AVX-512), with the same bits.
  void DetectQuad(const std::span<const double> samples[4], TTermination termination,
                  const std::span<std::uint8_t> bits[4]);
  // The plain scalar twin, the reference the passes are compared with bit for bit.
  void DetectReference(std::span<const double> samples, TTermination termination, std::span<std::uint8_t> bits);

 private:
  void CheckSizes(std::span<const double> samples, TTermination termination, std::span<std::uint8_t> bits) const;
  // The decisions of the frames under way.
  std::uint16_t* Decisions(int frame, std::size_t steps);
  // Trace back of `frames` frames from their final metrics.
  void TraceBack(int frames, std::uint16_t* const* decisions, std::size_t steps, double* const* metrics,
                 TTermination termination, const std::span<std::uint8_t>* bits) const;

  trellis::TTargetLevels levels_;
  bool e2pr4_ = false;
  // The widest passes of these levels this processor runs; pair and quad null where none is wider than one frame.
  trellis::TForward* forward_ = nullptr;
  trellis::TForwardFrames* forwardPair_ = nullptr;
  trellis::TForwardFrames* forwardQuad_ = nullptr;
  std::vector<std::uint16_t> decisions_[4];
};

// The threshold detector: each sample to the nearest level of -3 ... +3; the
// user bit is 1 when that level is odd (the precoder lets one sample decide one bit).
std::vector<std::uint8_t> DetectThreshold(std::span<const double> samples);
void DetectThreshold(std::span<const double> samples, std::span<std::uint8_t> userBits);

// User bits a[k] = b[k] xor b[k - kPrecoderDelay] of precoded bits starting from zero history.
std::vector<std::uint8_t> UserBitsFromPrecoded(std::span<const std::uint8_t> precoded);
void UserBitsFromPrecoded(std::span<const std::uint8_t> precoded, std::span<std::uint8_t> userBits);
