// The BER point runner on both channels: the ideal channel with the E2PR4
// target (its fast passes) and a recording channel (its frames through the
// equaliser), one loop of blocks and shards, one set of checks.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "channel/ber/PointRunner.h"
#include "channel/detectors/TargetViterbi.h"
#include "channel/noise/SnrKeyedIndex.h"
#include "channel/recording/PeakSnr.h"
#include "channel/recording/RecordingFrameMaker.h"

namespace {

TPointSettings IdealSettings(double snrDb, int frameBits, std::uint64_t maxBits, std::uint64_t minEvents) {
  TPointSettings settings;
  settings.snrMilliDb = static_cast<long>(snrDb * 1000);
  settings.seed = 11;
  settings.frameBits = frameBits;
  settings.maxBits = maxBits;
  settings.minEvents = minEvents;
  return settings;
}

}  // namespace

// With an event target the stop falls on a block boundary in frame order: the
// counts are the same for any thread count, and the progress reports lead up to them.
TEST(IdealPoint, CountsDoNotDependOnTheThreadCount) {
  TPointSettings settings = IdealSettings(9, 256, 20'000'000, 300);
  std::vector<TPointCounts> reports;
  const TPointCounts one = RunPoint(settings, [&reports](const TPointCounts& so) { reports.push_back(so); });
  EXPECT_GE(one.errorEvents, 300u);
  EXPECT_LT(one.bits, settings.maxBits);
  EXPECT_EQ(one.frames % FramesPerBlock(256), 0u);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), one);
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_LT(reports[i - 1].errorEvents, 300u);
    EXPECT_GT(reports[i].bits, reports[i - 1].bits);
  }
  for (int threads : {2, 3}) {
    settings.threads = threads;
    EXPECT_EQ(RunPoint(settings), one) << threads << " threads";
  }
}

// Shards take the frames f = I (mod N): four of them add up to the one process.
TEST(IdealPoint, ShardsAddUpToTheWholePoint) {
  TPointSettings settings = IdealSettings(8, 1000, 300'000, 0);
  settings.threads = 2;
  const TPointCounts whole = RunPoint(settings);
  EXPECT_EQ(whole.frames, 300u);
  TPointCounts added;
  settings.shardCount = 4;
  for (int shard = 0; shard < 4; ++shard) {
    settings.shardIndex = shard;
    settings.threads = 1 + shard % 2;
    const TPointCounts part = RunPoint(settings);
    EXPECT_EQ(part.frames, 75u);
    added += part;
  }
  EXPECT_EQ(added, whole);
  EXPECT_GT(whole.bitErrors, 0u);
}

TEST(IdealPoint, TheBudgetIsWholeFramesAndAtLeastOne) {
  struct TCase {
    int frameBits;
    std::uint64_t maxBits, frames;
  };
  for (const TCase& c : {TCase{4096, 10000, 2}, TCase{4096, 100, 1}, TCase{1, 5, 5}, TCase{7, 7000, 1000}}) {
    const TPointCounts counts = RunPoint(IdealSettings(12, c.frameBits, c.maxBits, 0));
    EXPECT_EQ(counts.frames, c.frames) << c.frameBits << " " << c.maxBits;
    EXPECT_EQ(counts.bits, c.frames * c.frameBits) << c.frameBits << " " << c.maxBits;
  }
}

// The noise is keyed by the SNR: a thousandth of a dB apart is other noise
// (nearly the same sigma, other errors), the same SNR the same counts.
TEST(IdealPoint, EachSnrHasNoiseOfItsOwn) {
  TPointSettings settings = IdealSettings(7, 4096, 400'000, 0);
  const TPointCounts first = RunPoint(settings);
  EXPECT_EQ(RunPoint(settings), first);
  settings.snrMilliDb += 1;
  EXPECT_NE(RunPoint(settings), first);
}

// The Viterbi detector beats the threshold detector by far at moderate noise; without noise neither errs.
TEST(IdealPoint, TheViterbiDetectorMakesFewerErrorsThanTheThreshold) {
  const TPointCounts noisy = RunPoint(IdealSettings(10, 4096, 1'000'000, 0));
  EXPECT_GT(noisy.bitErrors, 0u);
  EXPECT_GT(noisy.thresholdErrors, 10 * noisy.bitErrors);
  EXPECT_GE(noisy.bitErrors, 2 * noisy.errorEvents);  // every event costs at least two user bits
  const TPointCounts quiet = RunPoint(IdealSettings(40, 4096, 1'000'000, 0));
  EXPECT_EQ(quiet.bitErrors + quiet.thresholdErrors + quiet.errorEvents, 0u);
}

TEST(IdealPoint, SettingsItCannotRunAreRefused) {
  auto with = [](auto change) {
    TPointSettings settings = IdealSettings(10, 100, 1000, 0);
    change(settings);
    return settings;
  };
  const TPointSettings refused[] = {
      with([](TPointSettings& s) { s.frameBits = 0; }),
      with([](TPointSettings& s) { s.threads = -1; }),
      with([](TPointSettings& s) { s.snrMilliDb = 9'000'000; }),
      with([](TPointSettings& s) { s.shardCount = 0; }),
      with([](TPointSettings& s) { s.shardCount = 4, s.shardIndex = 4; }),
      with([](TPointSettings& s) { s.shardCount = 4, s.shardIndex = -1; }),
      with([](TPointSettings& s) { s.shardCount = 2, s.minEvents = 10; }),
  };
  for (const TPointSettings& settings : refused) EXPECT_THROW(RunPoint(settings), std::invalid_argument);
}

// A stop asked for while the point runs begins no further block: the counts
// are those of whole blocks, well short of the budget.
TEST(IdealPoint, AStopBeginsNoFurtherBlock) {
  TPointSettings settings = IdealSettings(10, 256, 100'000'000, 0);
  std::atomic<bool> stop = false;
  settings.stop = &stop;
  const TPointCounts counts = RunPoint(settings, [&stop](const TPointCounts&) { stop = true; });
  EXPECT_GT(counts.frames, 0u);
  EXPECT_EQ(counts.frames % FramesPerBlock(256), 0u);
  EXPECT_LT(counts.bits, settings.maxBits / 10);
}

namespace {

TPointSettings Point(const char* channel, const char* target, long snrMilliDb, std::uint64_t bits) {
  TPointSettings settings;
  settings.recording.emplace();
  settings.recording->channel = ParseRecordingChannel(channel);
  settings.recording->target = NamedTarget(target);
  settings.snrMilliDb = snrMilliDb;
  settings.precoders = {0, 1, 2, 4};
  settings.frameBits = 1000;
  settings.maxBits = bits;
  return settings;
}

// The counts of a point frame by frame, written out plainly: the plain chain,
// the scalar detector, an error's event opening when none of the m bits before it is wrong,
// and user bits from the precoder's definition.
TPointCounts CountedByHand(const TPointSettings& settings) {
  TEqualizerSettings equalizer = *settings.recording;
  equalizer.sigma = SigmaForPeakSnrDb(settings.snrMilliDb / 1000.0);
  const TEqualizerDesign design = DesignEqualizer(equalizer);
  // The point runs with this design.
  const TEqualizerDesign pointDesign = DesignPointEqualizer(settings);
  EXPECT_EQ(pointDesign.taps, design.taps);
  EXPECT_EQ(pointDesign.delay, design.delay);
  const TRecordingFrameSettings frameSettings{equalizer.channel,  design,        equalizer.sigma,    equalizer.jitter,
                                              settings.frameBits, settings.seed, settings.snrMilliDb};
  TRecordingFrameMaker maker(frameSettings);
  TViterbi detector(TrellisLevels(frameSettings.design.target));
  const int bits = settings.frameBits, memory = maker.Memory();
  TPointCounts counts;
  counts.userBitErrors.assign(settings.precoders.size(), 0);
  std::vector<std::uint8_t> written(bits), detected(bits);
  std::vector<double> z(bits + memory);
  for (std::uint64_t frame = 0; frame < settings.maxBits / bits; ++frame) {
    maker.MakeReference(frame, written, z);
    detector.DetectReference(z, TTermination::Terminated, detected);
    ++counts.frames;
    counts.bits += bits;
    for (int k = 0; k < bits; ++k) {
      if (written[k] == detected[k]) continue;
      ++counts.bitErrors;
      bool opens = true;
      for (int before = std::max(0, k - memory); before < k; ++before)
        opens = opens && written[before] == detected[before];
      counts.errorEvents += opens;
    }
    for (std::size_t p = 0; p < settings.precoders.size(); ++p) {
      const int delay = settings.precoders[p];
      for (int k = 0; k < bits; ++k) {
        const int sent = delay == 0 ? written[k] : written[k] ^ (k >= delay ? written[k - delay] : 0);
        const int got = delay == 0 ? detected[k] : detected[k] ^ (k >= delay ? detected[k - delay] : 0);
        counts.userBitErrors[p] += sent != got;
      }
    }
  }
  return counts;
}

}  // namespace

// A point's counts are those of its frames made and counted one by one: the
// frames its header names, and nothing else.
TEST(RecordingPoint, CountsAreThoseOfItsFramesOneByOne) {
  for (const char* target : {"epr4", "e2pr4"}) {
    TPointSettings settings = Point("lorentz:2.5", target, 17000, 40000);
    settings.recording->jitter = std::string(target) == "epr4" ? 0.05 : 0.0;
    const TPointCounts counts = RunPoint(settings);
    EXPECT_GT(counts.errorEvents, 5u) << target;  // the point is noisy enough to test the counting
    EXPECT_EQ(counts, CountedByHand(settings)) << target;
  }
}

// One thread or two, and with an event target, the same counts.
TEST(RecordingPoint, CountsDoNotDependOnTheThreadCount) {
  TPointSettings settings = Point("lorentz:2.5", "e2pr4", 16000, 2000000);
  settings.frameBits = 4096;
  for (std::uint64_t minEvents : {0u, 30u}) {
    settings.minEvents = minEvents;
    settings.threads = 1;
    const TPointCounts one = RunPoint(settings);
    settings.threads = 2;
    EXPECT_EQ(RunPoint(settings), one) << minEvents;
    if (minEvents > 0) {
      EXPECT_GE(one.errorEvents, minEvents);
      EXPECT_LT(one.bits, 2000000u);
    }
  }
}

TEST(RecordingPoint, ShardsAddUpToTheWholePoint) {
  TPointSettings settings = Point("lorentz:2", "epr4", 15000, 600000);
  const TPointCounts whole = RunPoint(settings);
  settings.shardCount = 3;
  TPointCounts sum;
  for (int shard = 0; shard < 3; ++shard) {
    settings.shardIndex = shard;
    sum += RunPoint(settings);
  }
  EXPECT_EQ(sum, whole);
  EXPECT_GT(whole.bitErrors, 0u);
}

// Without noise, PR4 at Ds 1 is detected without an error; with no precoder
// user bits are the channel bits.
TEST(RecordingPoint, NoiselessPr4AtDensityOneHasNoErrors) {
  TPointSettings settings = Point("lorentz:1", "pr4", 300000, 200000);
  const TPointCounts counts = RunPoint(settings);
  EXPECT_EQ(counts.bits, 200000u);
  EXPECT_EQ(counts.bitErrors, 0u);
  EXPECT_EQ(counts.userBitErrors, (std::vector<std::uint64_t>{0, 0, 0, 0}));
}

TEST(RecordingPoint, UserErrorsWithoutAPrecoderAreChannelErrors) {
  TPointSettings settings = Point("tanh:2", "pr2", 14000, 200000);
  const TPointCounts counts = RunPoint(settings);
  EXPECT_GT(counts.bitErrors, 0u);
  EXPECT_EQ(counts.userBitErrors[0], counts.bitErrors);
  // A precoder 1/(1 xor D^P) turns an isolated channel error into two user errors, at most.
  for (std::size_t p = 1; p < 4; ++p) EXPECT_LE(counts.userBitErrors[p], 2 * counts.bitErrors);
}

// A point run alone reproduces its counts as part of anything else run before it, and
// another SNR draws other noise.
TEST(RecordingPoint, APointReproducesAlone) {
  const TPointSettings settings = Point("lorentz:2.5", "epr4", 16000, 300000);
  const TPointCounts first = RunPoint(settings);
  RunPoint(Point("lorentz:3", "e2pr4", 15000, 100000));
  EXPECT_EQ(RunPoint(settings), first);
  TPointSettings other = settings;
  other.snrMilliDb = 16001;
  EXPECT_NE(RunPoint(other).bitErrors, first.bitErrors);
}

TEST(RecordingPoint, RejectsSettingsItCannotRun) {
  const TPointSettings good = Point("lorentz:2.5", "epr4", 16000, 1000);
  for (auto change : std::vector<void (*)(TPointSettings&)>{
           [](TPointSettings& s) { s.frameBits = 0; }, [](TPointSettings& s) { s.precoders = {3}; },
           [](TPointSettings& s) { s.threads = -1; }, [](TPointSettings& s) { s.shardIndex = 2, s.shardCount = 2; },
           [](TPointSettings& s) { s.shardCount = 2, s.minEvents = 5; },
           [](TPointSettings& s) { s.snrMilliDb = 1L << 23; }}) {
    TPointSettings settings = good;
    change(settings);
    EXPECT_THROW(RunPoint(settings), std::invalid_argument);
  }
}

// SnrKeyedIndex takes the frames 0 ... 2^40 - 1: a point of 2^40 frames is
// runnable (here stopped before its first block), one more frame is not, on either channel.
TEST(PointRunner, APointHasAtMostTwoToTheFortyFrames) {
  const std::atomic<bool> stopped = true;
  for (bool recording : {false, true}) {
    TPointSettings settings = recording ? Point("lorentz:2.5", "epr4", 16000, 0) : IdealSettings(10, 1, 0, 0);
    settings.frameBits = 4;
    settings.stop = &stopped;
    settings.maxBits = kSnrKeyFrames * 4;
    EXPECT_EQ(RunPoint(settings).frames, 0u) << recording;
    settings.maxBits = (kSnrKeyFrames + 1) * 4;
    EXPECT_THROW(RunPoint(settings), std::invalid_argument) << recording;
  }
}

// The threshold detector through the seam gives the ideal point the counts its
// fast pass counts alongside the Viterbi detector.
TEST(PointRunner, TheThresholdRowCountsWhatTheIdealChannelCountsAlongside) {
  TPointSettings settings = IdealSettings(9, 1000, 200'000, 0);
  const TPointCounts viterbi = RunPoint(settings);
  settings.detector = {"threshold"};
  const TPointCounts threshold = RunPoint(settings);
  EXPECT_GT(threshold.bitErrors, viterbi.bitErrors);
  EXPECT_EQ(threshold.bitErrors, viterbi.thresholdErrors);
  EXPECT_EQ(threshold.thresholdErrors, viterbi.thresholdErrors);
}

// The Viterbi row on the E2PR4 target runs four frames side by side, on other
// targets two: frame counts that leave every remainder give the one-by-one counts.
TEST(PointRunner, FramesSideBySideCountAsOneByOne) {
  for (const char* target : {"e2pr4", "epr4"}) {
    TPointSettings settings = Point("lorentz:2.5", target, 15000, 0);
    settings.frameBits = 500;
    for (std::uint64_t frames : {1u, 2u, 3u, 5u, 7u}) {
      settings.maxBits = frames * 500;
      TPointCounts oneByOne;
      oneByOne.userBitErrors.assign(settings.precoders.size(), 0);
      for (std::uint64_t f = 0; f < frames; ++f) {
        TPointSettings alone = settings;
        alone.shardCount = static_cast<int>(frames);
        alone.shardIndex = static_cast<int>(f);
        oneByOne += RunPoint(alone);
      }
      const TPointCounts together = RunPoint(settings);
      EXPECT_EQ(together, oneByOne) << target << " " << frames;
      EXPECT_EQ(together.frames, frames);
    }
  }
}

TEST(PointRunner, RefusesADetectorItCannotBuild) {
  TPointSettings ideal = IdealSettings(10, 100, 1000, 0);
  ideal.detector = {"no such detector"};
  EXPECT_THROW(RunPoint(ideal), std::invalid_argument);
  TPointSettings recording = Point("lorentz:2.5", "epr4", 16000, 1000);
  recording.detector = {"threshold"};  // reads the E2PR4 levels only
  EXPECT_THROW(RunPoint(recording), std::invalid_argument);
  EXPECT_THROW(DesignPointEqualizer(ideal), std::invalid_argument);
}
