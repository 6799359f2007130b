/*
 * Turns a point's settings into the frame source and detector context it runs with.
 * CheckPointSettings comes first: BuildPointChain relies on its limits and does not repeat them.
 * BuildPointChain then picks the channel by whether `recording` is set, and either path derives
 * sigma from the SNR in milli-dB to describe the detector's input noise.
 */
#include "channel/ber/PointChain.h"

#include <algorithm>
#include <stdexcept>

#include "channel/ber/IdealFrames.h"
#include "channel/ber/IdealTargetFrames.h"
#include "channel/ber/RecordingFrames.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/InputNoise.h"
#include "channel/noise/Noise.h"
#include "channel/noise/SnrKeyedIndex.h"
#include "channel/recording/PeakSnr.h"

namespace {

// 12000 milli-dB is 12 dB, which by sigma^2 = 10^(-SNR/10) gives a sigma of about 0.251.
double RecordingSigma(const TPointSettings& settings) {
  return SigmaForPeakSnrDb(static_cast<double>(settings.snrMilliDb) / 1000);
}

TPointChain IdealChain(const TPointSettings& settings) {
  if (settings.idealTarget) {
    auto frames = std::make_unique<TIdealTargetFrames>(*settings.idealTarget, settings.seed, settings.snrMilliDb,
                                                       settings.frameBits, settings.precoders);
    // Read before the return, as its braces are evaluated left to right and `frames` is null once
    // moved from.
    const double sigma = frames->Sigma();
    return {std::move(frames), {*settings.idealTarget, 0, {}, WhiteInputNoise(sigma)}};
  }
  const double sigma = SigmaForSnrDb(static_cast<double>(settings.snrMilliDb) / 1000.0);
  return {std::make_unique<TIdealFrames>(settings.seed, settings.snrMilliDb, settings.frameBits),
          {E2pr4Target(), 0, {}, WhiteInputNoise(sigma)}};
}

// Needs `recording` set. Sigma is overridden in a copy, and RecordingChain and
// DesignPointEqualizer both come through here, so the design a caller asks for is the one the
// point runs.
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
  // With a target memory of 4 and a margin of 2 the event memory below is 6: errors 6 bits apart
  // are one event, 7 apart are two.
  frames.margin = settings.detector.SamplesAround();
  // Errors of a noise-predictive detector are one event while they are closer than its combined target's memory.
  const int eventMemory = frames.design.target.Memory() + frames.margin;
  return {std::make_unique<TRecordingFrames>(frames, settings.precoders, eventMemory),
          {frames.design.target, 0, {}, RecordingInputNoise(equalizer, frames.design)}};
}

}  // namespace

void CheckPointSettings(const TPointSettings& settings) {
  // Tested first because PointFrameCount, called at the end, divides by it.
  if (settings.frameBits < 1) throw std::invalid_argument("a frame needs at least one bit");
  if (settings.snrMilliDb < -kSnrKeyLimitMilliDb || settings.snrMilliDb >= kSnrKeyLimitMilliDb)
    throw std::invalid_argument("the SNR lies within +-8388 dB");
  if (settings.threads < 0) throw std::invalid_argument("the thread count is at least 0");
  if (settings.shardCount < 1 || settings.shardIndex < 0 || settings.shardIndex >= settings.shardCount)
    throw std::invalid_argument("the shard index lies in 0 ... shard count - 1");
  // A shard sees just its own errors, so it could not tell when the whole point has reached the
  // target.
  if (settings.shardCount > 1 && settings.minEvents > 0)
    throw std::invalid_argument("shards need a fixed bit budget, not an event target");
  for (int precoder : settings.precoders)
    if (precoder != 0 && precoder != 1 && precoder != 2 && precoder != 4)
      throw std::invalid_argument("a precoder's delay is 0, 1, 2 or 4");
  if (!settings.recording && settings.detector.SamplesAround() > 0)
    throw std::invalid_argument("the ideal channel's noise is white: a noise predictor has nothing to predict");
  // SnrKeyedIndex takes the frames 0 ... 2^40 - 1.
  if (PointFrameCount(settings) > kSnrKeyFrames) throw std::invalid_argument("a point has at most 2^40 frames");
}

// Integer division drops a partial frame: 1000000 bits in frames of 4096 give 244 frames, and a
// budget below one frame still gives 1. frameBits must be at least 1.
std::uint64_t PointFrameCount(const TPointSettings& settings) {
  return std::max<std::uint64_t>(1, settings.maxBits / static_cast<std::uint64_t>(settings.frameBits));
}

TPointChain BuildPointChain(const TPointSettings& settings) {
  TPointChain chain = settings.recording ? RecordingChain(settings) : IdealChain(settings);
  BuildDetector(settings.detector, chain.context);  // refuses a detector it cannot build before any thread starts
  return chain;
}

TEqualizerDesign DesignPointEqualizer(const TPointSettings& settings) {
  if (!settings.recording) throw std::invalid_argument("the ideal channel has no equaliser");
  return DesignEqualizer(PointEqualizerSettings(settings));
}
