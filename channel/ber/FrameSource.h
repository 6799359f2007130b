#pragma once
// Where a BER point's frames come from: frame f's sent bits and its detector
// input (Nf data samples, then the target's m tail samples, and where asked
// for, samples of the quiet medium on either side), each a fixed
// function of (seed, SNR, f). The source also counts a frame's errors, since
// what is counted is the channel's: the ideal channel's user bits and its
// threshold detector alongside, a recording channel's written bits and its
// user bits for each precoder.
//
// A source keeps a few frames at once in slots, so a detector can run them
// side by side. Each thread runs its own clone; clones share read-only tables.

#include <cstdint>
#include <memory>
#include <span>

#include "channel/ber/PointCounts.h"

// A frame's detector input and the samples on either side of it (see
// TDetectorFrame: empty where the source makes none).
struct TSourceFrame {
  std::span<const double> input, before = {}, after = {};
};

class TFrameSource {
 public:
  virtual ~TFrameSource() = default;
  virtual std::unique_ptr<TFrameSource> Clone() const = 0;

  virtual int FrameBits() const = 0;
  // The target's memory: the detector input has FrameBits() + Memory() samples.
  virtual int Memory() const = 0;

  // Makes frame `index` in `slot` (0, 1, ...) and returns its detector input,
  // valid until the slot's next frame.
  virtual TSourceFrame Make(int slot, std::uint64_t index) = 0;
  // The errors of the frame in `slot`, detected as `decisions` (its FrameBits() written bits).
  virtual TPointCounts Count(int slot, std::span<const std::uint8_t> decisions) const = 0;
  // The bits the detector decides in the frame in `slot`: its written bits.
  virtual std::span<const std::uint8_t> Sent(int slot) const = 0;
};
