#pragma once
// The ideal channel with the E2PR4 target as a frame source: frame f's L user
// bits are RandomBits(seed, kIdealPointBitsStream, f), precoded by
// 1/(1 xor D^4) and followed by 4 tail bits of 0; its L + 4 samples are the
// target's levels -3 ... +3 plus StandardNormals(seed, kIdealPointNoiseStream,
// SnrKeyedIndex(snr, f)) times sigma, SNR := 10 log10(2.5 / sigma^2).
// Counts the user bits, the error events of the precoded bits and the
// threshold detector's user bits on the same samples, in one vector pass.

#include <vector>

#include "channel/ber/FrameSource.h"

class TIdealFrames final : public TFrameSource {
 public:
  TIdealFrames(std::uint64_t seed, long snrMilliDb, int frameBits);

  std::unique_ptr<TFrameSource> Clone() const override { return std::make_unique<TIdealFrames>(*this); }
  int FrameBits() const override { return frameBits_; }
  int Memory() const override;
  TSourceFrame Make(int slot, std::uint64_t index) override;
  TPointCounts Count(int slot, std::span<const std::uint8_t> decisions) const override;
  std::span<const std::uint8_t> Sent(int slot) const override;

 private:
  struct TSlot {
    std::vector<std::uint8_t> userBits, precoded;  // precoded: the data bits, then the tail of zeros
    std::vector<double> samples, noise;
  };
  TSlot& SlotAt(int slot);

  std::uint64_t seed_;
  long snrMilliDb_;
  int frameBits_;
  double sigma_;
  std::vector<TSlot> slots_;
};
