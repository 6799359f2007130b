/*
 * Measures the error counts of one SNR point by simulating numbered frames in blocks. RunBerPoint
 * checks the settings, turns the SNR into a noise sigma and the bit budget into frames and blocks,
 * then hands a block function to AddBlocksInFrameOrder. Each thread works with its own TFrameWork,
 * whose buffers and detector are reused from frame to frame. A frame's number alone picks its
 * random bits and noise for a given seed and SNR, so neither the thread nor the grouping into
 * fours, pairs and singles changes its input.
 */
#include "channel/BerPoint.h"

#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <vector>

#include "channel/BlockWalk.h"
#include "channel/ChannelModel.h"
#include "channel/DensityStreams.h"
#include "channel/Detection.h"
#include "channel/FrameErrors.h"
#include "channel/Noise.h"

namespace {

// About this many bits a block: long enough to share among threads, short enough for a lively progress line.
constexpr int kBitsPerBlock = 1 << 18;

// One frame's buffers, sized once.
struct TFrameBuffers {
  explicit TFrameBuffers(int frameBits)
      : userBits(frameBits),
        precoded(frameBits + kTailSamples, 0),
        samples(frameBits + kTailSamples),
        noise(frameBits + kTailSamples),
        detected(frameBits) {}

  // Leaves out the tail, so precoding through this span cannot overwrite the zeros that end the
  // frame.
  std::span<std::uint8_t> Data() { return {precoded.data(), userBits.size()}; }

  std::vector<std::uint8_t> userBits, precoded;  // precoded: the data bits, then the tail of zeros
  std::vector<double> samples, noise;
  std::vector<std::uint8_t> detected;
};

// One thread's work: frames through the channel and both detectors, four or two
// at a time where it can (the Viterbi detector runs them side by side).
class TFrameWork {
 public:
  explicit TFrameWork(int frameBits)
      : frames_{TFrameBuffers(frameBits), TFrameBuffers(frameBits), TFrameBuffers(frameBits),
                TFrameBuffers(frameBits)} {}

  // The four indices need not be consecutive: with shards they lie shardCount apart. Counting
  // finishes before returning because the next call overwrites the same buffers.
  TBerCounts RunQuad(const TBerPointSettings& settings, double sigma, const std::uint64_t indices[4]) {
    std::span<const double> samples[4];
    std::span<std::uint8_t> detected[4];
    for (int f = 0; f < 4; ++f) {
      Make(frames_[f], settings, sigma, indices[f]);
      samples[f] = frames_[f].samples;
      detected[f] = frames_[f].detected;
    }
    detector_.DetectQuad(samples, TTermination::Terminated, detected);
    TBerCounts counts;
    for (TFrameBuffers& frame : frames_) counts += Count(frame);
    return counts;
  }

  TBerCounts RunPair(const TBerPointSettings& settings, double sigma, std::uint64_t first, std::uint64_t second) {
    Make(frames_[0], settings, sigma, first);
    Make(frames_[1], settings, sigma, second);
    detector_.DetectPair(frames_[0].samples, frames_[1].samples, TTermination::Terminated, frames_[0].detected,
                         frames_[1].detected);
    TBerCounts counts = Count(frames_[0]);
    counts += Count(frames_[1]);
    return counts;
  }

  TBerCounts RunOne(const TBerPointSettings& settings, double sigma, std::uint64_t frame) {
    Make(frames_[0], settings, sigma, frame);
    detector_.Detect(frames_[0].samples, TTermination::Terminated, frames_[0].detected);
    return Count(frames_[0]);
  }

 private:
  // Frame f of the point: its bits, the channel, and the noise.
  static void Make(TFrameBuffers& frame, const TBerPointSettings& settings, double sigma, std::uint64_t index) {
    RandomBits(settings.seed, kBerBitsStream, index, frame.userBits);
    PrecodeBits(frame.userBits, frame.Data());  // the tail stays 0
    TargetSamples(frame.precoded, frame.samples);
    // The bits are keyed by the frame index alone but the noise by SNR and index, so points with
    // one seed share their bits and differ in noise.
    StandardNormals(settings.seed, kBerNoiseStream, SnrKeyedIndex(settings.snrMilliDb, index), frame.noise);
    for (std::size_t k = 0; k < frame.samples.size(); ++k) frame.samples[k] += sigma * frame.noise[k];
  }

  // The errors of a detected frame, and those of the threshold detector on it.
  static TBerCounts Count(TFrameBuffers& frame) {
    const std::size_t bits = frame.userBits.size();
    // The samples are cut to the user bits, which keeps the tail out of the error counts.
    const TFrameErrors errors =
        CountFrameErrors({frame.userBits, frame.Data(), frame.detected, {frame.samples.data(), bits}});
    TBerCounts counts;
    counts.frames = 1;
    counts.bits = bits;
    counts.bitErrors = errors.bitErrors;
    counts.errorEvents = errors.errorEvents;
    counts.thresholdErrors = errors.thresholdErrors;
    return counts;
  }

  TFrameBuffers frames_[4];
  TViterbi detector_;
};

// Must run before anything is derived from the settings: RunBerPoint divides by frameBits and
// takes remainders by shardCount. The SNR range includes its lower limit but not its upper one.
void CheckSettings(const TBerPointSettings& settings) {
  if (settings.frameBits < 1) throw std::invalid_argument("a frame needs at least one bit");
  if (settings.snrMilliDb < -kSnrKeyLimitMilliDb || settings.snrMilliDb >= kSnrKeyLimitMilliDb)
    throw std::invalid_argument("the SNR lies within +-8388 dB");
  if (settings.threads < 0) throw std::invalid_argument("the thread count is at least 0");
  if (settings.shardCount < 1 || settings.shardIndex < 0 || settings.shardIndex >= settings.shardCount)
    throw std::invalid_argument("the shard index lies in 0 ... shard count - 1");
  if (settings.shardCount > 1 && settings.minEvents > 0)
    throw std::invalid_argument("shards need a fixed bit budget, not an event target");
}

}  // namespace

// A field added to TBerCounts must be added here too, or it is lost from the block and point
// totals.
TBerCounts& TBerCounts::operator+=(const TBerCounts& other) {
  frames += other.frames;
  bits += other.bits;
  bitErrors += other.bitErrors;
  errorEvents += other.errorEvents;
  thresholdErrors += other.thresholdErrors;
  return *this;
}

// 4096-bit frames give 262144 / 4096 = 64 a block; frames longer than 262144 bits go one to a
// block. The inner max guards the division when a caller passes 0.
int FramesPerBlock(int frameBits) { return std::max(1, kBitsPerBlock / std::max(1, frameBits)); }

TBerCounts RunBerPoint(const TBerPointSettings& settings, const std::function<void(const TBerCounts&)>& progress) {
  CheckSettings(settings);
  const double sigma = SigmaForSnrDb(static_cast<double>(settings.snrMilliDb) / 1000.0);
  // Rounds down to whole frames: 1000000 bits at 4096 a frame make 244.
  const std::uint64_t frames = std::max<std::uint64_t>(1, settings.maxBits / settings.frameBits);
  if (frames > kSnrKeyFrames) throw std::invalid_argument("a point has at most 2^40 frames");
  const std::uint64_t framesPerBlock = FramesPerBlock(settings.frameBits);
  // Rounds up, so 244 frames at 64 a block make 4 blocks, the last holding 52.
  const std::uint64_t blocks = (frames + framesPerBlock - 1) / framesPerBlock;
  const int threads = settings.threads > 0 ? settings.threads : tbb::info::default_concurrency();
  const auto shardCount = static_cast<std::uint64_t>(settings.shardCount);
  const auto shardIndex = static_cast<std::uint64_t>(settings.shardIndex);

  tbb::enumerable_thread_specific<TFrameWork> work([&settings] { return TFrameWork(settings.frameBits); });
  const auto runBlock = [&](std::uint64_t block) {
    TFrameWork& frameWork = work.local();
    TBerCounts counts;
    const std::uint64_t end = std::min(frames, (block + 1) * framesPerBlock);
    std::uint64_t frame = block * framesPerBlock;
    // Block 1 starting at frame 64, with shard 0 of 3, moves on by (0 + 3 - 1) % 3 = 2 to frame
    // 66. Adding shardCount first keeps the unsigned subtraction from wrapping.
    frame += (shardIndex + shardCount - frame % shardCount) % shardCount;  // this shard's first frame
    // Tests the last of the four indices, so no group crosses the block's end. Seven frames
    // unsharded run as 0 to 3, then 4 and 5, then 6.
    for (; frame + 3 * shardCount < end; frame += 4 * shardCount) {
      const std::uint64_t indices[4] = {frame, frame + shardCount, frame + 2 * shardCount, frame + 3 * shardCount};
      counts += frameWork.RunQuad(settings, sigma, indices);
    }
    for (; frame + shardCount < end; frame += 2 * shardCount)
      counts += frameWork.RunPair(settings, sigma, frame, frame + shardCount);
    // With more shards than frames in the block, a shard may have no frame here, and the block
    // then returns zero counts.
    if (frame < end) counts += frameWork.RunOne(settings, sigma, frame);
    return counts;
  };

  TBerCounts total;
  AddBlocksInFrameOrder(total, blocks, threads, settings.minEvents, settings.stop, runBlock, progress);
  return total;
}
