#pragma once
// How a point walks its chain (PointChain.h): each thread its own clone of the
// frame source and its own detector, frames run side by side as the detector
// runs them fastest, blocks added in frame order (BlockWalk.h). What is counted
// of a frame is the caller's: RunPoint counts errors, CollectSoftValues
// (SoftValuePoint.h) also its LLRs. A template, so that the counting of each is
// inlined into the frame loop.
//
// OnFrame is called as onFrame(source, slot, decisions, soft, counts) for every
// frame, in frame order within a block: the frame is the source's in `slot`,
// soft is empty unless the detector gives soft values.

#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "channel/ber/BlockWalk.h"
#include "channel/ber/PointChain.h"
#include "channel/detectors/DetectorTable.h"

// One thread's work: its frame source, its detector and the decisions of the frames under way.
class TPointThreadWork {
 public:
  TPointThreadWork(const TPointChain& chain, const TDetectorChoice& detector)
      : source_(chain.source->Clone()), detector_(BuildDetector(detector, chain.context)) {
    const std::size_t sideBySide = static_cast<std::size_t>(std::max(1, detector_->SideBySide()));
    const auto bits = static_cast<std::size_t>(source_->FrameBits());
    decisions_.assign(sideBySide, std::vector<std::uint8_t>(bits));
    if (detector_->GivesSoftValues()) soft_.assign(sideBySide, std::vector<double>(bits));
    frames_.resize(sideBySide);
  }

  // The frames first, first + step, ... below end, as many side by side as the detector runs.
  template <class Counts, class OnFrame>
  void Run(std::uint64_t first, std::uint64_t step, std::uint64_t end, Counts& counts, const OnFrame& onFrame) {
    for (std::uint64_t frame = first; frame < end;) {
      std::size_t n = 0;
      for (; n < frames_.size() && frame < end; ++n, frame += step) {
        const TSourceFrame made = source_->Make(static_cast<int>(n), frame);
        frames_[n] = {made.input, decisions_[n], soft_.empty() ? std::span<double>() : std::span(soft_[n]), made.before,
                      made.after};
      }
      detector_->DetectSideBySide(std::span(frames_).first(n));
      for (std::size_t f = 0; f < n; ++f)
        onFrame(*source_, static_cast<int>(f), std::span<const std::uint8_t>(decisions_[f]),
                soft_.empty() ? std::span<const double>() : std::span<const double>(soft_[f]), counts);
    }
  }

 private:
  std::unique_ptr<TFrameSource> source_;
  std::unique_ptr<TDetector> detector_;
  std::vector<std::vector<std::uint8_t>> decisions_;
  std::vector<std::vector<double>> soft_;  // a soft-output detector's values, else empty
  std::vector<TDetectorFrame> frames_;
};

// Walks the point's frames (its shard's) on its own arena of threads, each block's counts
// starting from `empty`, added in frame order onto a copy of it.
template <class Counts, class OnFrame>
Counts WalkPoint(const TPointSettings& settings, const TPointChain& chain, const Counts& empty, const OnFrame& onFrame,
                 const std::function<void(const Counts&)>& progress) {
  const std::uint64_t frames = PointFrameCount(settings);
  const std::uint64_t framesPerBlock = FramesPerBlock(settings.frameBits);
  const std::uint64_t blocks = (frames + framesPerBlock - 1) / framesPerBlock;
  const int threads = settings.threads > 0 ? settings.threads : tbb::info::default_concurrency();
  const auto shardCount = static_cast<std::uint64_t>(settings.shardCount);
  const auto shardIndex = static_cast<std::uint64_t>(settings.shardIndex);

  tbb::enumerable_thread_specific<TPointThreadWork> work([&] { return TPointThreadWork(chain, settings.detector); });
  const auto runBlock = [&](std::uint64_t block) {
    Counts counts = empty;
    const std::uint64_t end = std::min(frames, (block + 1) * framesPerBlock);
    std::uint64_t first = block * framesPerBlock;
    first += (shardIndex + shardCount - first % shardCount) % shardCount;  // this shard's first frame
    work.local().Run(first, shardCount, end, counts, onFrame);
    return counts;
  };

  Counts total = empty;
  AddBlocksInFrameOrder(total, blocks, threads, settings.minEvents, settings.stop, runBlock, progress);
  return total;
}
