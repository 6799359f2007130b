#pragma once
// The ideal channel with a target other than E2PR4 as a frame source: frame
// f's L written bits are RandomBits(seed, kIdealPointBitsStream, f), drawn
// directly as the recording channel draws them (a precoder is a bijection),
// followed by the target's m tail bits of 0; its L + m samples are the target's
// levels 1/2 sum g_i x_{k-i} plus StandardNormals(seed, kIdealPointNoiseStream,
// SnrKeyedIndex(snr, f)) times sigma, SNR := 10 log10((|g|^2 / 4) / sigma^2).
// Counts as a recording channel does (CountRecordingFrame): the written bits,
// their error events and the user bits of each precoder asked for.

#include <vector>

#include "channel/ber/FrameSource.h"
#include "channel/targets/PartialResponseTarget.h"

class TIdealTargetFrames final : public TFrameSource {
 public:
  TIdealTargetFrames(const TPartialResponseTarget& target, std::uint64_t seed, long snrMilliDb, int frameBits,
                     std::vector<int> precoders);

  std::unique_ptr<TFrameSource> Clone() const override { return std::make_unique<TIdealTargetFrames>(*this); }
  int FrameBits() const override { return frameBits_; }
  int Memory() const override { return target_.Memory(); }
  TSourceFrame Make(int slot, std::uint64_t index) override;
  TPointCounts Count(int slot, std::span<const std::uint8_t> decisions) const override;
  std::span<const std::uint8_t> Sent(int slot) const override;

  // The noise's sigma at the frames' SNR.
  double Sigma() const { return sigma_; }

 private:
  struct TSlot {
    std::vector<std::uint8_t> written;  // the data bits, then the tail of zeros
    std::vector<double> samples, noise;
  };
  TSlot& SlotAt(int slot);

  TPartialResponseTarget target_;
  std::uint64_t seed_;
  long snrMilliDb_;
  int frameBits_;
  double sigma_;
  std::vector<int> precoders_;
  std::vector<TSlot> slots_;
};
