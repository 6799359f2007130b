/*
 * Makes noisy E2PR4 frames and counts their detection errors. Make fills a slot with user bits,
 * precoded bits and samples, and Sent and Count read that slot later, so Make must come first for
 * it. The draws depend on the seed, the SNR and the frame index, not on the slot or the clone
 * used.
 */
#include "channel/ber/IdealFrames.h"

#include "channel/detectors/Detection.h"
#include "channel/detectors/FrameErrors.h"
#include "channel/noise/Noise.h"
#include "channel/noise/NoiseStreams.h"
#include "channel/noise/SnrKeyedIndex.h"
#include "channel/simulator/ChannelModel.h"

// The SNR comes in thousandths of a dB: 6500 means 6.5 dB.
TIdealFrames::TIdealFrames(std::uint64_t seed, long snrMilliDb, int frameBits)
    : seed_(seed),
      snrMilliDb_(snrMilliDb),
      frameBits_(frameBits),
      sigma_(SigmaForSnrDb(static_cast<double>(snrMilliDb) / 1000.0)) {}

int TIdealFrames::Memory() const { return kTailSamples; }

// Adding a slot may move the TSlot objects, so a reference to one must not be kept across calls.
// Spans into their vectors stay valid, because moving a vector keeps its storage.
TIdealFrames::TSlot& TIdealFrames::SlotAt(int slot) {
  while (slots_.size() <= static_cast<std::size_t>(slot)) {
    const auto bits = static_cast<std::size_t>(frameBits_), samples = bits + kTailSamples;
    slots_.push_back({std::vector<std::uint8_t>(bits), std::vector<std::uint8_t>(samples, 0),
                      std::vector<double>(samples), std::vector<double>(samples)});
  }
  return slots_[static_cast<std::size_t>(slot)];
}

TSourceFrame TIdealFrames::Make(int slot, std::uint64_t index) {
  TSlot& frame = SlotAt(slot);
  RandomBits(seed_, kIdealPointBitsStream, index, frame.userBits);
  PrecodeBits(frame.userBits, std::span(frame.precoded).first(frame.userBits.size()));  // the tail stays 0
  TargetSamples(frame.precoded, frame.samples);
  // The noise index includes the SNR but the bit index does not, so frame f carries the same bits
  // at every SNR.
  StandardNormals(seed_, kIdealPointNoiseStream, SnrKeyedIndex(snrMilliDb_, index), frame.noise);
  for (std::size_t k = 0; k < frame.samples.size(); ++k) frame.samples[k] += sigma_ * frame.noise[k];
  return {frame.samples};
}

std::span<const std::uint8_t> TIdealFrames::Sent(int slot) const {
  const TSlot& frame = slots_[static_cast<std::size_t>(slot)];
  return std::span(frame.precoded).first(frame.userBits.size());
}

TPointCounts TIdealFrames::Count(int slot, std::span<const std::uint8_t> decisions) const {
  const TSlot& frame = slots_[static_cast<std::size_t>(slot)];
  const std::size_t bits = frame.userBits.size();
  // Every span is cut to the data bits, which leaves the tail out of the counts.
  const TFrameErrors errors = CountFrameErrors(
      {frame.userBits, std::span(frame.precoded).first(bits), decisions, std::span(frame.samples).first(bits)});
  TPointCounts counts;
  counts.frames = 1;
  counts.bits = bits;
  counts.bitErrors = errors.bitErrors;
  counts.errorEvents = errors.errorEvents;
  counts.thresholdErrors = errors.thresholdErrors;
  return counts;
}
