#include "channel/ber/PointRunner.h"

#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "channel/ber/BlockWalk.h"
#include "channel/ber/IdealFrames.h"
#include "channel/ber/IdealTargetFrames.h"
#include "channel/ber/RecordingFrames.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/InputNoise.h"
#include "channel/noise/Noise.h"
#include "channel/noise/SnrKeyedIndex.h"
#include "channel/recording/PeakSnr.h"

namespace {

// About this many bits a block: long enough to share among threads, short enough for a lively progress line.
constexpr int kBitsPerBlock = 1 << 18;

std::uint64_t PointFrames(const TPointSettings& settings) {
  return std::max<std::uint64_t>(1, settings.maxBits / static_cast<std::uint64_t>(settings.frameBits));
}

// The detector's predictor order: the samples it reads on either side of a frame.
int PredictorOrder(const TPointSettings& settings) {
  return DetectorNamed(settings.detector.row).takesOrder ? settings.detector.predictorOrder : 0;
}

void CheckSettings(const TPointSettings& settings) {
  if (settings.frameBits < 1) throw std::invalid_argument("a frame needs at least one bit");
  if (settings.snrMilliDb < -kSnrKeyLimitMilliDb || settings.snrMilliDb >= kSnrKeyLimitMilliDb)
    throw std::invalid_argument("the SNR lies within +-8388 dB");
  if (settings.threads < 0) throw std::invalid_argument("the thread count is at least 0");
  if (settings.shardCount < 1 || settings.shardIndex < 0 || settings.shardIndex >= settings.shardCount)
    throw std::invalid_argument("the shard index lies in 0 ... shard count - 1");
  if (settings.shardCount > 1 && settings.minEvents > 0)
    throw std::invalid_argument("shards need a fixed bit budget, not an event target");
  for (int precoder : settings.precoders)
    if (precoder != 0 && precoder != 1 && precoder != 2 && precoder != 4)
      throw std::invalid_argument("a precoder's delay is 0, 1, 2 or 4");
  if (!settings.recording && PredictorOrder(settings) > 0)
    throw std::invalid_argument("the ideal channel's noise is white: a noise predictor has nothing to predict");
  // SnrKeyedIndex takes the frames 0 ... 2^40 - 1.
  if (PointFrames(settings) > kSnrKeyFrames) throw std::invalid_argument("a point has at most 2^40 frames");
}

double RecordingSigma(const TPointSettings& settings) {
  return SigmaForPeakSnrDb(static_cast<double>(settings.snrMilliDb) / 1000);
}

struct TPointChain {
  std::unique_ptr<TFrameSource> source;
  TDetectorContext context;
};

bool OnIdealE2pr4(const TPointSettings& settings) { return !settings.recording && !settings.idealTarget; }

TPointChain IdealChain(const TPointSettings& settings) {
  if (!OnIdealE2pr4(settings)) {
    auto frames = std::make_unique<TIdealTargetFrames>(*settings.idealTarget, settings.seed, settings.snrMilliDb,
                                                       settings.frameBits, settings.precoders);
    const double sigma = frames->Sigma();
    return {std::move(frames), {*settings.idealTarget, 0, {}, WhiteInputNoise(sigma)}};
  }
  const double sigma = SigmaForSnrDb(static_cast<double>(settings.snrMilliDb) / 1000.0);
  return {std::make_unique<TIdealFrames>(settings.seed, settings.snrMilliDb, settings.frameBits),
          {E2pr4Target(), 0, {}, WhiteInputNoise(sigma)}};
}

TEqualizerSettings PointEqualizerSettings(const TPointSettings& settings) {
  TEqualizerSettings equalizer = *settings.recording;
  equalizer.sigma = RecordingSigma(settings);
  return equalizer;
}

TPointChain RecordingChain(const TPointSettings& settings) {
  const TEqualizerSettings equalizer = PointEqualizerSettings(settings);
  TRecordingFrameSettings frames;
  frames.channel = settings.recording->channel;
  frames.design = DesignEqualizer(equalizer);
  frames.sigma = RecordingSigma(settings);
  frames.jitter = settings.recording->jitter;
  frames.frameBits = settings.frameBits;
  frames.seed = settings.seed;
  frames.snrMilliDb = settings.snrMilliDb;
  frames.margin = PredictorOrder(settings);
  // Errors of a noise-predictive detector are one event while they are closer than its combined target's memory.
  const int eventMemory = frames.design.target.Memory() + frames.margin;
  return {std::make_unique<TRecordingFrames>(frames, settings.precoders, eventMemory),
          {frames.design.target, 0, {}, RecordingInputNoise(equalizer, frames.design)}};
}

// One thread's work: its frame source, its detector and the decisions of the frames under way.
class TThreadWork {
 public:
  TThreadWork(const TPointChain& chain, const TDetectorChoice& detector)
      : source_(chain.source->Clone()), detector_(BuildDetector(detector, chain.context)) {
    const std::size_t sideBySide = static_cast<std::size_t>(std::max(1, detector_->SideBySide()));
    const auto bits = static_cast<std::size_t>(source_->FrameBits());
    decisions_.assign(sideBySide, std::vector<std::uint8_t>(bits));
    if (detector_->GivesSoftValues()) soft_.assign(sideBySide, std::vector<double>(bits));
    frames_.resize(sideBySide);
  }

  // The frames first, first + step, ... below end, as many side by side as the detector runs.
  void Run(std::uint64_t first, std::uint64_t step, std::uint64_t end, TPointCounts& counts) {
    for (std::uint64_t frame = first; frame < end;) {
      std::size_t n = 0;
      for (; n < frames_.size() && frame < end; ++n, frame += step) {
        const TSourceFrame made = source_->Make(static_cast<int>(n), frame);
        frames_[n] = {made.input, decisions_[n], soft_.empty() ? std::span<double>() : std::span(soft_[n]), made.before,
                      made.after};
      }
      detector_->DetectSideBySide(std::span(frames_).first(n));
      for (std::size_t f = 0; f < n; ++f) {
        const int slot = static_cast<int>(f);
        counts += source_->Count(slot, decisions_[f]);
        if (!soft_.empty()) CountSoftValues(source_->Sent(slot), soft_[f], counts);
      }
    }
  }

 private:
  std::unique_ptr<TFrameSource> source_;
  std::unique_ptr<TDetector> detector_;
  std::vector<std::vector<std::uint8_t>> decisions_;
  std::vector<std::vector<double>> soft_;  // a soft-output detector's values, else empty
  std::vector<TDetectorFrame> frames_;
};

}  // namespace

int FramesPerBlock(int frameBits) { return std::max(1, kBitsPerBlock / std::max(1, frameBits)); }

bool CountsWrittenBits(const TPointSettings& settings) { return !OnIdealE2pr4(settings); }

TEqualizerDesign DesignPointEqualizer(const TPointSettings& settings) {
  if (!settings.recording) throw std::invalid_argument("the ideal channel has no equaliser");
  return DesignEqualizer(PointEqualizerSettings(settings));
}

void CheckPointDetector(const TPointSettings& settings) {
  CheckSettings(settings);
  const TPointChain chain = settings.recording ? RecordingChain(settings) : IdealChain(settings);
  BuildDetector(settings.detector, chain.context);
}

TPointCounts RunPoint(const TPointSettings& settings, const std::function<void(const TPointCounts&)>& progress) {
  CheckSettings(settings);
  const TPointChain chain = settings.recording ? RecordingChain(settings) : IdealChain(settings);
  BuildDetector(settings.detector, chain.context);  // refuses a detector it cannot build before any thread starts

  const std::uint64_t frames = PointFrames(settings);
  const std::uint64_t framesPerBlock = FramesPerBlock(settings.frameBits);
  const std::uint64_t blocks = (frames + framesPerBlock - 1) / framesPerBlock;
  const int threads = settings.threads > 0 ? settings.threads : tbb::info::default_concurrency();
  const auto shardCount = static_cast<std::uint64_t>(settings.shardCount);
  const auto shardIndex = static_cast<std::uint64_t>(settings.shardIndex);
  const std::size_t userBitCounts = CountsWrittenBits(settings) ? settings.precoders.size() : 0;

  tbb::enumerable_thread_specific<TThreadWork> work([&] { return TThreadWork(chain, settings.detector); });
  const auto runBlock = [&](std::uint64_t block) {
    TPointCounts counts;
    counts.userBitErrors.assign(userBitCounts, 0);
    const std::uint64_t end = std::min(frames, (block + 1) * framesPerBlock);
    std::uint64_t first = block * framesPerBlock;
    first += (shardIndex + shardCount - first % shardCount) % shardCount;  // this shard's first frame
    work.local().Run(first, shardCount, end, counts);
    return counts;
  };

  TPointCounts total;
  total.userBitErrors.assign(userBitCounts, 0);
  AddBlocksInFrameOrder(total, blocks, threads, settings.minEvents, settings.stop, runBlock, progress);
  return total;
}
