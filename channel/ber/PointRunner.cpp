/*
 * Runs a point for its error counts: the settings are checked, the chain is built from them, and
 * WalkPoint hands each detected frame to a callback that adds up its errors.
 */
#include "channel/ber/PointRunner.h"

#include <algorithm>

#include "channel/ber/PointWalk.h"

namespace {

// About this many bits a block: long enough to share among threads, short enough for a lively progress line.
constexpr int kBitsPerBlock = 1 << 18;

}  // namespace

// With 4096 bits a frame, a block is 262144 / 4096 = 64 frames; frames longer than 262144 bits
// give 1, and the inner max keeps a zero length from dividing.
int FramesPerBlock(int frameBits) { return std::max(1, kBitsPerBlock / std::max(1, frameBits)); }

bool CountsWrittenBits(const TPointSettings& settings) { return settings.recording || settings.idealTarget; }

void CheckPointDetector(const TPointSettings& settings) {
  CheckPointSettings(settings);
  BuildPointChain(settings);
}

TPointCounts RunPoint(const TPointSettings& settings, const std::function<void(const TPointCounts&)>& progress) {
  CheckPointSettings(settings);
  const TPointChain chain = BuildPointChain(settings);
  TPointCounts empty;
  // One zero a precoder from the start, so the list has its full length even if no frame is
  // counted.
  empty.userBitErrors.assign(CountsWrittenBits(settings) ? settings.precoders.size() : 0, 0);
  const auto countFrame = [](const TFrameSource& source, int slot, std::span<const std::uint8_t> decisions,
                             std::span<const double> soft, TPointCounts& counts) {
    counts += source.Count(slot, decisions);
    if (!soft.empty()) CountSoftValues(source.Sent(slot), soft, counts);
  };
  return WalkPoint(settings, chain, empty, countFrame, progress);
}
