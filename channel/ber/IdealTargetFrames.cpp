/*
 * Makes noisy frames for a given partial-response target, drawing the written bits directly with
 * no precoding step. The precoders are used in Count alone, where the errors are evaluated. Make
 * has to fill a slot before Sent or Count reads it, since those two index slots_ without creating
 * anything.
 */
#include "channel/ber/IdealTargetFrames.h"

#include <utility>

#include "channel/ber/RecordingFrames.h"
#include "channel/noise/Noise.h"
#include "channel/noise/NoiseStreams.h"
#include "channel/noise/SnrKeyedIndex.h"

// Sigma is taken from the target's own signal power, so an SNR means the same power ratio for each
// target.
TIdealTargetFrames::TIdealTargetFrames(const TPartialResponseTarget& target, std::uint64_t seed, long snrMilliDb,
                                       int frameBits, std::vector<int> precoders)
    : target_(target),
      seed_(seed),
      snrMilliDb_(snrMilliDb),
      frameBits_(frameBits),
      sigma_(SigmaForSnrDb(static_cast<double>(snrMilliDb) / 1000.0, target.SignalPower())),
      precoders_(std::move(precoders)) {}

TIdealTargetFrames::TSlot& TIdealTargetFrames::SlotAt(int slot) {
  while (slots_.size() <= static_cast<std::size_t>(slot)) {
    // One length serves all three buffers: 4096 data bits with memory 3 need 4099 entries.
    const auto samples = static_cast<std::size_t>(frameBits_ + target_.Memory());
    slots_.push_back(
        {std::vector<std::uint8_t>(samples, 0), std::vector<double>(samples), std::vector<double>(samples)});
  }
  return slots_[static_cast<std::size_t>(slot)];
}

TSourceFrame TIdealTargetFrames::Make(int slot, std::uint64_t index) {
  TSlot& frame = SlotAt(slot);
  // Drawing into the first frameBits_ entries alone keeps the tail at the zeros SlotAt put there,
  // which bring the trellis back to state 0.
  RandomBits(seed_, kIdealPointBitsStream, index, std::span(frame.written).first(static_cast<std::size_t>(frameBits_)));
  NoiselessSamples(target_, frame.written, frame.samples);
  StandardNormals(seed_, kIdealPointNoiseStream, SnrKeyedIndex(snrMilliDb_, index), frame.noise);
  for (std::size_t k = 0; k < frame.samples.size(); ++k) frame.samples[k] += sigma_ * frame.noise[k];
  return {frame.samples};
}

TPointCounts TIdealTargetFrames::Count(int slot, std::span<const std::uint8_t> decisions) const {
  return CountRecordingFrame(Sent(slot), decisions, target_.Memory(), precoders_);
}

std::span<const std::uint8_t> TIdealTargetFrames::Sent(int slot) const {
  return std::span(slots_[static_cast<std::size_t>(slot)].written).first(static_cast<std::size_t>(frameBits_));
}
