/*
 * Simulates coded BPSK frames over Gaussian noise and tallies how the decoder fares. The run is
 * cut into fixed blocks of frame numbers, and the block walk calls back for each block it wants
 * counted. Every thread keeps one worker, whose buffers are reused from batch to batch: it makes
 * up to a decoder's width of frames, decodes them together and compares each with the word sent. A
 * frame's data depends on its number and the settings, not on the worker that runs it.
 */
#include "channel/coding/AwgnPoint.h"

#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/info.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "channel/ber/BerStatistics.h"
#include "channel/ber/BlockWalk.h"
#include "channel/coding/LdpcDecoder.h"
#include "channel/coding/SystematicEncoder.h"
#include "channel/noise/Noise.h"
#include "channel/noise/NoiseStreams.h"
#include "channel/noise/SnrKeyedIndex.h"

namespace {

// Frames a block: four batches of the decoder's lanes.
constexpr std::uint64_t kFramesPerBlock = 4 * ldpc::kDecodeLanes;

// One thread's encoder, decoder and frames under way.
class TAwgnWork {
 public:
  TAwgnWork(const TLdpcCode& code, const TAwgnPointSettings& settings)
      : settings_(settings),
        encoder_(EncoderFor(code)),
        decoder_(code.h, settings.decoder),
        sigma_(AwgnSigma(static_cast<double>(encoder_->InformationPositions().size()) / code.h.n,
                         static_cast<double>(settings.ebN0MilliDb) / 1000)) {
    const auto n = static_cast<std::size_t>(code.h.n);
    sent_.assign(ldpc::kDecodeLanes, std::vector<unsigned char>(n));
    llr_.assign(ldpc::kDecodeLanes, std::vector<double>(n));
    posterior_.assign(ldpc::kDecodeLanes, std::vector<double>(n));
    information_.resize(encoder_->InformationPositions().size());
    noise_.resize(n);
  }

  // Covers frames first up to but not including end. The inner loop advances the frame number, so
  // a short last batch needs no special case: 36 frames run as batches of 16, 16 and 4.
  TAwgnCounts Run(std::uint64_t first, std::uint64_t end) {
    TAwgnCounts counts;
    std::vector<TDecodeFrame> frames;
    for (std::uint64_t frame = first; frame < end;) {
      frames.clear();
      for (std::size_t l = 0; l < ldpc::kDecodeLanes && frame < end; ++l, ++frame) {
        Make(frame, l);
        frames.push_back({llr_[l], posterior_[l], {}, 0, false});
      }
      decoder_.Decode(frames);
      for (std::size_t l = 0; l < frames.size(); ++l) Count(l, frames[l], counts);
    }
    return counts;
  }

 private:
  void Make(std::uint64_t frame, std::size_t lane) {
    if (settings_.allZero) std::fill(information_.begin(), information_.end(), 0);
    else RandomBits(settings_.seed, kCodedAwgnBitsStream, frame, information_);
    encoder_->Encode(information_, sent_[lane]);
    // The index includes Eb/N0 here but not for the bits above, so one seed sends the same
    // information at every point of a curve under different noise.
    StandardNormals(settings_.seed, kCodedAwgnNoiseStream, SnrKeyedIndex(settings_.ebN0MilliDb, frame), noise_);
    // With sigma 1 the scale is 2: a sent 1 with noise 0.3 gives 2 * (-1 + 0.3) = -1.4, and the
    // negative sign reads as bit 1.
    const double scale = 2 / (sigma_ * sigma_);
    for (std::size_t v = 0; v < noise_.size(); ++v)
      llr_[lane][v] = scale * ((1.0 - 2.0 * sent_[lane][v]) + sigma_ * noise_[v]);
  }

  void Count(std::size_t lane, const TDecodeFrame& frame, TAwgnCounts& counts) const {
    bool wrong = false;
    // Compares the whole word, parity positions included, so a frame can be an error event with no
    // information bit wrong. A posterior of exactly 0 reads as bit 0.
    for (std::size_t v = 0; v < sent_[lane].size(); ++v) wrong |= (frame.posterior[v] < 0) != (sent_[lane][v] != 0);
    std::uint64_t bitErrors = 0;
    for (const int v : encoder_->InformationPositions()) {
      const auto at = static_cast<std::size_t>(v);
      bitErrors += (frame.posterior[at] < 0) != (sent_[lane][at] != 0) ? 1 : 0;
    }
    counts.frames += 1;
    counts.errorEvents += wrong ? 1 : 0;
    counts.failures += frame.failed ? 1 : 0;
    counts.bits += encoder_->InformationPositions().size();
    counts.bitErrors += bitErrors;
    counts.iterations += static_cast<std::uint64_t>(frame.iterations);
  }

  // Held by reference, so the settings must outlive the worker.
  const TAwgnPointSettings& settings_;
  // Must stay declared before sigma_, whose initialiser takes the code rate from the encoder's
  // information positions.
  std::unique_ptr<TSystematicEncoder> encoder_;
  TLdpcDecoder decoder_;
  double sigma_;
  std::vector<std::vector<unsigned char>> sent_;
  std::vector<std::vector<double>> llr_, posterior_;
  std::vector<unsigned char> information_;
  std::vector<double> noise_;
};

}  // namespace

TAwgnCounts& TAwgnCounts::operator+=(const TAwgnCounts& other) {
  frames += other.frames;
  errorEvents += other.errorEvents;
  failures += other.failures;
  bits += other.bits;
  bitErrors += other.bitErrors;
  iterations += other.iterations;
  return *this;
}

// Rate 1/2 at 0 dB gives sqrt(1 / (2 * 0.5 * 1)) = 1.
double AwgnSigma(double rate, double ebN0Db) { return std::sqrt(1 / (2 * rate * std::pow(10.0, ebN0Db / 10))); }

TAwgnCounts RunAwgnPoint(const TLdpcCode& code, const TAwgnPointSettings& settings,
                         const std::function<void(const TAwgnCounts&)>& progress) {
  // The range is half open: the lower limit itself is accepted, the upper one refused.
  if (settings.ebN0MilliDb < -kSnrKeyLimitMilliDb || settings.ebN0MilliDb >= kSnrKeyLimitMilliDb)
    throw std::invalid_argument("Eb/N0 lies within +-8388 dB");
  if (settings.maxFrames < 1 || settings.maxFrames > kSnrKeyFrames)
    throw std::invalid_argument("a point has 1 ... 2^40 frames");
  if (settings.threads < 0) throw std::invalid_argument("the thread count is at least 0");
  const int threads = settings.threads > 0 ? settings.threads : tbb::info::default_concurrency();
  // Rounds up: 100 frames in blocks of 64 make 2 blocks, the second cut to frames 64 ... 99 by the
  // minimum in runBlock.
  const std::uint64_t blocks = (settings.maxFrames + kFramesPerBlock - 1) / kFramesPerBlock;
  // A worker is built on a thread's first call of local(), so threads that run no block cost no
  // encoder or decoder.
  tbb::enumerable_thread_specific<TAwgnWork> work([&] { return TAwgnWork(code, settings); });
  const auto runBlock = [&](std::uint64_t block) {
    return work.local().Run(block * kFramesPerBlock, std::min(settings.maxFrames, (block + 1) * kFramesPerBlock));
  };
  TAwgnCounts total;
  AddBlocksInFrameOrder(total, blocks, threads, settings.minFrameErrors, settings.stop, runBlock, progress);
  return total;
}

// Passes each frame as a single bit, so that the bit-error interval becomes one for frames: 3
// wrong frames in 200 go in as 3 bit errors in 200 bits.
TFerInterval FerInterval95(const TAwgnCounts& counts) {
  TPointCounts asEvents;
  asEvents.frames = counts.frames;
  asEvents.bits = counts.frames;
  asEvents.errorEvents = counts.errorEvents;
  asEvents.bitErrors = counts.errorEvents;
  const TBerInterval interval = BerInterval95(asEvents, 1.0);
  return {interval.low, interval.high};
}
