/*
 * Keeps the written bits and samples of several frames at once, one a slot, and scores a
 * detector's decisions against them. Make must fill a slot before Sent or Count reads it. The
 * views Make returns look into that slot, so they describe the frame until the slot is filled
 * again.
 */
#include "channel/ber/RecordingFrames.h"

#include <utility>

TRecordingFrames::TRecordingFrames(const TRecordingFrameSettings& settings, std::vector<int> precoders, int eventMemory)
    : maker_(settings), precoders_(std::move(precoders)), eventMemory_(eventMemory) {}

TSourceFrame TRecordingFrames::Make(int slot, std::uint64_t index) {
  const auto margin = static_cast<std::size_t>(maker_.Margin());
  const auto samples = static_cast<std::size_t>(maker_.FrameBits() + maker_.Memory());
  // Growing moves the slots but not the buffers their vectors own, so views given out for lower
  // slots stay valid.
  while (slots_.size() <= static_cast<std::size_t>(slot))
    slots_.push_back({std::vector<std::uint8_t>(static_cast<std::size_t>(maker_.FrameBits())),
                      std::vector<double>(samples + 2 * margin)});
  TSlot& frame = slots_[static_cast<std::size_t>(slot)];
  maker_.Make(index, frame.written, frame.z);
  const std::span<const double> z = frame.z;
  // With 4096 bits, memory 4 and margin 2, z has 4104 samples: the input is z[2] ... z[4101], with
  // two samples on either side.
  return {z.subspan(margin, samples), z.first(margin), z.subspan(margin + samples)};
}

TPointCounts TRecordingFrames::Count(int slot, std::span<const std::uint8_t> decisions) const {
  return CountRecordingFrame(Sent(slot), decisions, eventMemory_, precoders_);
}

std::span<const std::uint8_t> TRecordingFrames::Sent(int slot) const {
  return slots_[static_cast<std::size_t>(slot)].written;
}

TPointCounts CountRecordingFrame(std::span<const std::uint8_t> written, std::span<const std::uint8_t> detected,
                                 int memory, const std::vector<int>& precoders) {
  TPointCounts counts;
  counts.frames = 1;
  counts.bits = written.size();
  counts.userBitErrors.assign(precoders.size(), 0);
  long lastError = -1;
  for (std::size_t k = 0; k < written.size(); ++k) {
    if (written[k] == detected[k]) continue;
    ++counts.bitErrors;
    const long at = static_cast<long>(k);
    // With memory 4, errors at 10, 14 and 19 are two events: 14 - 10 = 4 stays in the first, 19 -
    // 14 = 5 opens another.
    if (lastError < 0 || at - lastError > memory) ++counts.errorEvents;
    lastError = at;
  }
  if (counts.bitErrors == 0) return counts;
  for (std::size_t p = 0; p < precoders.size(); ++p) {
    // a_k = c_k xor c_{k-P}, so a user bit is wrong when exactly one of e_k, e_{k-P} is.
    const std::size_t delay = static_cast<std::size_t>(precoders[p]);
    std::uint64_t errors = 0;
    for (std::size_t k = 0; k < written.size(); ++k) {
      const int now = written[k] ^ detected[k];
      const int before = delay > 0 && k >= delay ? written[k - delay] ^ detected[k - delay] : 0;
      // With P = 4 a lone error at k = 10 makes user bits 10 and 14 wrong; errors at 10 and 14
      // cancel at 14 and leave 10 and 18.
      errors += static_cast<std::uint64_t>(now ^ before);
    }
    counts.userBitErrors[p] = errors;
  }
  return counts;
}
