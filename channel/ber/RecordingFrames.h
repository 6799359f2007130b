#pragma once
// A recording channel as a frame source: TRecordingFrameMaker's frames (their
// random numbers are stated in RecordingFrameMaker.h). Counts the written-bit errors,
// their events (closed by as many agreeing bits as the detector's target has memory) and, for each precoder
// 1/(1 xor D^P) asked for, the user-bit errors: the written bits are drawn
// directly (the precoder is a bijection) and a_k = c_k xor c_{k-P}
// (c_{-1 ... -P} = 0; P = 0: a = c) derived from them, for every P at once.

#include <vector>

#include "channel/ber/FrameSource.h"
#include "channel/recording/RecordingFrameMaker.h"

class TRecordingFrames final : public TFrameSource {
 public:
  // Errors closer than eventMemory + 1 bits are one event (the detector's target memory).
  // Throws std::invalid_argument as TRecordingFrameMaker does.
  TRecordingFrames(const TRecordingFrameSettings& settings, std::vector<int> precoders, int eventMemory);

  std::unique_ptr<TFrameSource> Clone() const override { return std::make_unique<TRecordingFrames>(*this); }
  int FrameBits() const override { return maker_.FrameBits(); }
  int Memory() const override { return maker_.Memory(); }
  TSourceFrame Make(int slot, std::uint64_t index) override;
  TPointCounts Count(int slot, std::span<const std::uint8_t> decisions) const override;
  std::span<const std::uint8_t> Sent(int slot) const override;

 private:
  struct TSlot {
    std::vector<std::uint8_t> written;
    std::vector<double> z;
  };

  TRecordingFrameMaker maker_;  // its tables are shared by every clone
  std::vector<int> precoders_;
  int eventMemory_;
  std::vector<TSlot> slots_;
};

// The errors of one detected frame: written bits, their events (closed by m
// agreeing bits) and the user bits of each precoder.
TPointCounts CountRecordingFrame(std::span<const std::uint8_t> written, std::span<const std::uint8_t> detected,
                                 int memory, const std::vector<int>& precoders);
