#include "channel/BerPoint.h"

#include <omp.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "channel/ChannelModel.h"
#include "channel/Detection.h"
#include "channel/ErrorEvents.h"
#include "channel/Noise.h"

namespace {

// About this many bits a block: long enough to share among threads, short enough for a lively progress line.
constexpr int kBitsPerBlock = 1 << 18;
// Blocks handed to the threads at a time, per thread.
constexpr int kBlocksPerThreadAndBatch = 2;

// One thread's buffers, sized for a frame once.
class TFrameWork {
 public:
  explicit TFrameWork(int frameBits)
      : userBits_(frameBits),
        precoded_(frameBits + kTailSamples, 0),
        samples_(frameBits + kTailSamples),
        noise_(frameBits + kTailSamples),
        detected_(frameBits),
        detectedUserBits_(frameBits) {}

  // Frame f of the point through the channel and both detectors.
  TBerCounts RunFrame(const TBerPointSettings& settings, double sigma, std::uint64_t frame) {
    const auto point = static_cast<std::uint32_t>(settings.pointIndex);
    const std::span<std::uint8_t> data(precoded_.data(), userBits_.size());
    RandomBits(settings.seed, 2 * point, frame, userBits_);
    PrecodeBits(userBits_, data);  // the tail stays 0
    TargetSamples(precoded_, samples_);
    StandardNormals(settings.seed, 2 * point + 1, frame, noise_);
    for (std::size_t k = 0; k < samples_.size(); ++k) samples_[k] += sigma * noise_[k];

    detector_.Detect(samples_, TTermination::Terminated, detected_);
    UserBitsFromPrecoded(detected_, detectedUserBits_);
    TBerCounts counts;
    counts.frames = 1;
    counts.bits = userBits_.size();
    counts.bitErrors = CountBitErrors(userBits_, detectedUserBits_);
    counts.errorEvents = CountErrorEvents(data, detected_);
    DetectThreshold(std::span<const double>(samples_.data(), userBits_.size()), detectedUserBits_);
    counts.thresholdErrors = CountBitErrors(userBits_, detectedUserBits_);
    return counts;
  }

 private:
  std::vector<std::uint8_t> userBits_, precoded_;
  std::vector<double> samples_, noise_;
  std::vector<std::uint8_t> detected_, detectedUserBits_;
  TViterbiDetector detector_;
};

void CheckSettings(const TBerPointSettings& settings) {
  if (settings.frameBits < 1) throw std::invalid_argument("a frame needs at least one bit");
  if (settings.pointIndex < 0) throw std::invalid_argument("a point index is at least 0");
  if (settings.threads < 0) throw std::invalid_argument("the thread count is at least 0");
  if (settings.shardCount < 1 || settings.shardIndex < 0 || settings.shardIndex >= settings.shardCount)
    throw std::invalid_argument("the shard index lies in 0 ... shard count - 1");
  if (settings.shardCount > 1 && settings.minEvents > 0)
    throw std::invalid_argument("shards need a fixed bit budget, not an event target");
}

}  // namespace

TBerCounts& TBerCounts::operator+=(const TBerCounts& other) {
  frames += other.frames;
  bits += other.bits;
  bitErrors += other.bitErrors;
  errorEvents += other.errorEvents;
  thresholdErrors += other.thresholdErrors;
  return *this;
}

int FramesPerBlock(int frameBits) { return std::max(1, kBitsPerBlock / std::max(1, frameBits)); }

TBerCounts RunBerPoint(const TBerPointSettings& settings, const std::function<void(const TBerCounts&)>& progress) {
  CheckSettings(settings);
  const double sigma = SigmaForSnrDb(settings.snrDb);
  const std::uint64_t frames = std::max<std::uint64_t>(1, settings.maxBits / settings.frameBits);
  const std::uint64_t framesPerBlock = FramesPerBlock(settings.frameBits);
  const std::uint64_t blocks = (frames + framesPerBlock - 1) / framesPerBlock;
  const int threads = settings.threads > 0 ? settings.threads : omp_get_num_procs();
  const auto shardCount = static_cast<std::uint64_t>(settings.shardCount);
  const auto shardIndex = static_cast<std::uint64_t>(settings.shardIndex);

  std::vector<TFrameWork> work(threads, TFrameWork(settings.frameBits));
  const auto runBlock = [&](std::uint64_t block, TFrameWork& frameWork) {
    TBerCounts counts;
    const std::uint64_t end = std::min(frames, (block + 1) * framesPerBlock);
    std::uint64_t frame = block * framesPerBlock;
    frame += (shardIndex + shardCount - frame % shardCount) % shardCount;  // this shard's first frame
    for (; frame < end; frame += shardCount) counts += frameWork.RunFrame(settings, sigma, frame);
    return counts;
  };

  TBerCounts total;
  const std::uint64_t batch = static_cast<std::uint64_t>(threads) * kBlocksPerThreadAndBatch;
  std::vector<TBerCounts> results(batch);
  for (std::uint64_t first = 0; first < blocks; first += batch) {
    const auto count = static_cast<std::int64_t>(std::min(batch, blocks - first));
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
    for (std::int64_t i = 0; i < count; ++i) results[i] = runBlock(first + i, work[omp_get_thread_num()]);
    // Added in frame order: the stop falls on the same block for any thread count.
    for (std::int64_t i = 0; i < count; ++i) {
      total += results[i];
      if (progress) progress(total);
      if (settings.minEvents > 0 && total.errorEvents >= settings.minEvents) return total;
    }
  }
  return total;
}
