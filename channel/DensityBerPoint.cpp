/*
 * Measures one point by simulation: the settings are checked, the equaliser is designed for the
 * point's noise, and the frames are split into blocks that threads work through. A thread keeps
 * its own detector and frame buffers, makes frames by number, detects them and compares the result
 * with the written bits. Frames depend on their number and not on the thread, so the block counts
 * can be summed in frame order to the same total for any thread count. Shards split the work by
 * frame number modulo the shard count.
 */
#include "channel/DensityBerPoint.h"

#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "channel/BerPoint.h"
#include "channel/BlockWalk.h"
#include "channel/DensityFrame.h"
#include "channel/DensityStreams.h"
#include "channel/TargetViterbi.h"

namespace {

// The errors of one detected frame: channel bits, their events (closed by m
// agreeing bits) and the user bits of each precoder.
TDensityBerCounts CountFrame(std::span<const std::uint8_t> written, std::span<const std::uint8_t> detected, int memory,
                             const std::vector<int>& precoders) {
  TDensityBerCounts counts;
  counts.frames = 1;
  counts.bits = written.size();
  counts.userBitErrors.assign(precoders.size(), 0);
  long lastError = -1;
  for (std::size_t k = 0; k < written.size(); ++k) {
    if (written[k] == detected[k]) continue;
    ++counts.bitErrors;
    const long at = static_cast<long>(k);
    // With memory 4, errors at bits 10, 14 and 19 make two events: the gap of 4 keeps the first
    // one open, the gap of 5 leaves four agreeing bits between and starts another.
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
      // Bits before the frame count as correct, matching the zero history. With delay 0 this term
      // stays 0 and the user errors equal the channel errors.
      const int before = delay > 0 && k >= delay ? written[k - delay] ^ detected[k - delay] : 0;
      // With delay 4, a lone channel error at bit 10 gives user errors at 10 and 14; channel
      // errors at 10 and 14 give them at 10 and 18, as the two cancel at 14.
      errors += static_cast<std::uint64_t>(now ^ before);
    }
    counts.userBitErrors[p] = errors;
  }
  return counts;
}

// One frame's buffers, sized once.
struct TFrameBuffers {
  // z is longer by the target's memory, for the tail samples that end a terminated frame.
  TFrameBuffers(int frameBits, int memory) : written(frameBits), detected(frameBits), z(frameBits + memory) {}
  std::vector<std::uint8_t> written, detected;
  std::vector<double> z;
};

// One thread's work: frames through the channel and the detector, two at a time where it can.
class TFrameWork {
 public:
  TFrameWork(const TDensityFrameMaker& maker, const TPartialResponseTarget& target, const std::vector<int>& precoders)
      : maker_(maker),
        detector_(TrellisLevels(target)),
        precoders_(precoders),
        frames_{TFrameBuffers(maker_.FrameBits(), maker_.Memory()),
                TFrameBuffers(maker_.FrameBits(), maker_.Memory())} {}

  TDensityBerCounts RunPair(std::uint64_t first, std::uint64_t second) {
    maker_.Make(first, frames_[0].written, frames_[0].z);
    maker_.Make(second, frames_[1].written, frames_[1].z);
    detector_.DetectPair(frames_[0].z, frames_[1].z, TTermination::Terminated, frames_[0].detected,
                         frames_[1].detected);
    TDensityBerCounts counts = Count(frames_[0]);
    counts += Count(frames_[1]);
    return counts;
  }

  TDensityBerCounts RunOne(std::uint64_t frame) {
    maker_.Make(frame, frames_[0].written, frames_[0].z);
    detector_.Detect(frames_[0].z, TTermination::Terminated, frames_[0].detected);
    return Count(frames_[0]);
  }

 private:
  TDensityBerCounts Count(const TFrameBuffers& frame) const {
    return CountFrame(frame.written, frame.detected, maker_.Memory(), precoders_);
  }

  // Must stay ahead of frames_: members are built in the order of declaration, and the buffers are
  // sized from this copy.
  TDensityFrameMaker maker_;
  TViterbi detector_;
  // Refers to the caller's settings, which must outlive this object.
  const std::vector<int>& precoders_;
  TFrameBuffers frames_[2];
};

void CheckSettings(const TDensityBerPointSettings& settings) {
  // Comes first because the frame limit below divides by frameBits.
  if (settings.frameBits < 1) throw std::invalid_argument("a frame needs at least one bit");
  if (settings.threads < 0) throw std::invalid_argument("the thread count is at least 0");
  if (settings.shardCount < 1 || settings.shardIndex < 0 || settings.shardIndex >= settings.shardCount)
    throw std::invalid_argument("the shard index lies in 0 ... shard count - 1");
  // A shard sees only its own events, so a stop on their number would not fall where the whole
  // run's does.
  if (settings.shardCount > 1 && settings.minEvents > 0)
    throw std::invalid_argument("shards need a fixed bit budget, not an event target");
  for (int precoder : settings.precoders)
    if (precoder != 0 && precoder != 1 && precoder != 2 && precoder != 4)
      throw std::invalid_argument("a precoder's delay is 0, 1, 2 or 4");
  if (settings.snrMilliDb < -kSnrKeyLimitMilliDb || settings.snrMilliDb >= kSnrKeyLimitMilliDb)
    throw std::invalid_argument("the SNR lies within +-8388 dB");
  // Keeps the frame number within the 40 bits that SnrKeyedIndex leaves for it, so the error shows
  // before any frame is run.
  if (settings.maxBits / static_cast<std::uint64_t>(settings.frameBits) >= kSnrKeyFrames)
    throw std::invalid_argument("a point has fewer than 2^40 frames");
}

double PointSigma(const TDensityBerPointSettings& settings) {
  return SigmaForPeakSnrDb(static_cast<double>(settings.snrMilliDb) / 1000);
}

}  // namespace

TDensityBerCounts& TDensityBerCounts::operator+=(const TDensityBerCounts& other) {
  frames += other.frames;
  bits += other.bits;
  bitErrors += other.bitErrors;
  errorEvents += other.errorEvents;
  // Growing to the longer list lets a default-constructed total, whose list is empty, take up
  // counts.
  if (userBitErrors.size() < other.userBitErrors.size()) userBitErrors.resize(other.userBitErrors.size(), 0);
  for (std::size_t p = 0; p < other.userBitErrors.size(); ++p) userBitErrors[p] += other.userBitErrors[p];
  return *this;
}

TEqualizerDesign DesignDensityPointEqualizer(const TDensityBerPointSettings& settings) {
  TEqualizerSettings equalizer = settings.equalizer;
  equalizer.sigma = PointSigma(settings);
  return DesignEqualizer(equalizer);
}

TDensityBerCounts RunDensityBerPoint(const TDensityBerPointSettings& settings,
                                     const std::function<void(const TDensityBerCounts&)>& progress) {
  CheckSettings(settings);
  TDensityFrameSettings frameSettings;
  frameSettings.channel = settings.equalizer.channel;
  frameSettings.design = DesignDensityPointEqualizer(settings);
  frameSettings.sigma = PointSigma(settings);
  frameSettings.jitter = settings.equalizer.jitter;
  frameSettings.frameBits = settings.frameBits;
  frameSettings.seed = settings.seed;
  frameSettings.snrMilliDb = settings.snrMilliDb;

  // Rounds down to whole frames: 1000000 bits at 4096 a frame give 244 frames, or 999424 bits. A
  // budget below one frame still runs one.
  const std::uint64_t frames = std::max<std::uint64_t>(1, settings.maxBits / settings.frameBits);
  const std::uint64_t framesPerBlock = FramesPerBlock(settings.frameBits);
  const std::uint64_t blocks = (frames + framesPerBlock - 1) / framesPerBlock;
  const int threads = settings.threads > 0 ? settings.threads : tbb::info::default_concurrency();
  const auto shardCount = static_cast<std::uint64_t>(settings.shardCount);
  const auto shardIndex = static_cast<std::uint64_t>(settings.shardIndex);

  const TDensityFrameMaker maker(frameSettings);  // its tables are shared by every thread's copy
  tbb::enumerable_thread_specific<TFrameWork> work(
      [&] { return TFrameWork(maker, frameSettings.design.target, settings.precoders); });
  const auto runBlock = [&](std::uint64_t block) {
    TFrameWork& frameWork = work.local();
    TDensityBerCounts counts;
    // Sized here because a block may hold no frame of this shard, and its counts should still have
    // one entry a precoder.
    counts.userBitErrors.assign(settings.precoders.size(), 0);
    const std::uint64_t end = std::min(frames, (block + 1) * framesPerBlock);
    std::uint64_t frame = block * framesPerBlock;
    // With 4 shards, index 1 and a block starting at frame 6, the step is (1 + 4 - 2) % 4 = 3,
    // giving frame 9. Adding shardCount first keeps the unsigned difference from wrapping below 0.
    frame += (shardIndex + shardCount - frame % shardCount) % shardCount;  // this shard's first frame
    // Pairs are taken while the second frame is still inside the block. Going on from frame 9 with
    // end 20, frames 9 and 13 run together and 17 is left for RunOne.
    for (; frame + shardCount < end; frame += 2 * shardCount) counts += frameWork.RunPair(frame, frame + shardCount);
    if (frame < end) counts += frameWork.RunOne(frame);
    return counts;
  };

  TDensityBerCounts total;
  total.userBitErrors.assign(settings.precoders.size(), 0);
  AddBlocksInFrameOrder(total, blocks, threads, settings.minEvents, settings.stop, runBlock, progress);
  return total;
}
