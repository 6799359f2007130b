#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "channel/DensityBerPoint.h"
#include "channel/DensityFrame.h"
#include "channel/TargetViterbi.h"

namespace {

TDensityBerPointSettings Point(const char* channel, const char* target, long snrMilliDb, std::uint64_t bits) {
  TDensityBerPointSettings settings;
  settings.equalizer.channel = ParseRecordingChannel(channel);
  settings.equalizer.target = NamedTarget(target);
  settings.snrMilliDb = snrMilliDb;
  settings.precoders = {0, 1, 2, 4};
  settings.frameBits = 1000;
  settings.maxBits = bits;
  return settings;
}

// The counts of a point frame by frame, written out plainly: the plain chain,
// the scalar detector, an error's event opening when none of the m bits before it is wrong,
// and user bits from the precoder's definition.
TDensityBerCounts CountedByHand(const TDensityBerPointSettings& settings) {
  TEqualizerSettings equalizer = settings.equalizer;
  equalizer.sigma = SigmaForPeakSnrDb(settings.snrMilliDb / 1000.0);
  const TEqualizerDesign design = DesignEqualizer(equalizer);
  // The point runs with this design.
  const TEqualizerDesign pointDesign = DesignDensityPointEqualizer(settings);
  EXPECT_EQ(pointDesign.taps, design.taps);
  EXPECT_EQ(pointDesign.delay, design.delay);
  const TDensityFrameSettings frameSettings{equalizer.channel,  design,        equalizer.sigma,    equalizer.jitter,
                                            settings.frameBits, settings.seed, settings.snrMilliDb};
  TDensityFrameMaker maker(frameSettings);
  TViterbi detector(TrellisLevels(frameSettings.design.target));
  const int bits = settings.frameBits, memory = maker.Memory();
  TDensityBerCounts counts;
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
TEST(DensityBerPoint, CountsAreThoseOfItsFramesOneByOne) {
  for (const char* target : {"epr4", "e2pr4"}) {
    TDensityBerPointSettings settings = Point("lorentz:2.5", target, 17000, 40000);
    settings.equalizer.jitter = std::string(target) == "epr4" ? 0.05 : 0.0;
    const TDensityBerCounts counts = RunDensityBerPoint(settings);
    EXPECT_GT(counts.errorEvents, 5u) << target;  // the point is noisy enough to test the counting
    EXPECT_EQ(counts, CountedByHand(settings)) << target;
  }
}

// One thread or two, and with an event target, the same counts.
TEST(DensityBerPoint, CountsDoNotDependOnTheThreadCount) {
  TDensityBerPointSettings settings = Point("lorentz:2.5", "e2pr4", 16000, 2000000);
  settings.frameBits = 4096;
  for (std::uint64_t minEvents : {0u, 30u}) {
    settings.minEvents = minEvents;
    settings.threads = 1;
    const TDensityBerCounts one = RunDensityBerPoint(settings);
    settings.threads = 2;
    EXPECT_EQ(RunDensityBerPoint(settings), one) << minEvents;
    if (minEvents > 0) {
      EXPECT_GE(one.errorEvents, minEvents);
      EXPECT_LT(one.bits, 2000000u);
    }
  }
}

TEST(DensityBerPoint, ShardsAddUpToTheWholePoint) {
  TDensityBerPointSettings settings = Point("lorentz:2", "epr4", 15000, 600000);
  const TDensityBerCounts whole = RunDensityBerPoint(settings);
  settings.shardCount = 3;
  TDensityBerCounts sum;
  for (int shard = 0; shard < 3; ++shard) {
    settings.shardIndex = shard;
    sum += RunDensityBerPoint(settings);
  }
  EXPECT_EQ(sum, whole);
  EXPECT_GT(whole.bitErrors, 0u);
}

// Without noise, PR4 at Ds 1 is detected without an error; with no precoder
// user bits are the channel bits.
TEST(DensityBerPoint, NoiselessPr4AtDensityOneHasNoErrors) {
  TDensityBerPointSettings settings = Point("lorentz:1", "pr4", 300000, 200000);
  const TDensityBerCounts counts = RunDensityBerPoint(settings);
  EXPECT_EQ(counts.bits, 200000u);
  EXPECT_EQ(counts.bitErrors, 0u);
  EXPECT_EQ(counts.userBitErrors, (std::vector<std::uint64_t>{0, 0, 0, 0}));
}

TEST(DensityBerPoint, UserErrorsWithoutAPrecoderAreChannelErrors) {
  TDensityBerPointSettings settings = Point("tanh:2", "pr2", 14000, 200000);
  const TDensityBerCounts counts = RunDensityBerPoint(settings);
  EXPECT_GT(counts.bitErrors, 0u);
  EXPECT_EQ(counts.userBitErrors[0], counts.bitErrors);
  // A precoder 1/(1 xor D^P) turns an isolated channel error into two user errors, at most.
  for (std::size_t p = 1; p < 4; ++p) EXPECT_LE(counts.userBitErrors[p], 2 * counts.bitErrors);
}

// A point run alone reproduces its counts as part of anything else run before it, and
// another SNR draws other noise.
TEST(DensityBerPoint, APointReproducesAlone) {
  const TDensityBerPointSettings settings = Point("lorentz:2.5", "epr4", 16000, 300000);
  const TDensityBerCounts first = RunDensityBerPoint(settings);
  RunDensityBerPoint(Point("lorentz:3", "e2pr4", 15000, 100000));
  EXPECT_EQ(RunDensityBerPoint(settings), first);
  TDensityBerPointSettings other = settings;
  other.snrMilliDb = 16001;
  EXPECT_NE(RunDensityBerPoint(other).bitErrors, first.bitErrors);
}

TEST(DensityBerPoint, RejectsSettingsItCannotRun) {
  const TDensityBerPointSettings good = Point("lorentz:2.5", "epr4", 16000, 1000);
  for (auto change : std::vector<void (*)(TDensityBerPointSettings&)>{
           [](TDensityBerPointSettings& s) { s.frameBits = 0; }, [](TDensityBerPointSettings& s) { s.precoders = {3}; },
           [](TDensityBerPointSettings& s) { s.threads = -1; },
           [](TDensityBerPointSettings& s) { s.shardIndex = 2, s.shardCount = 2; },
           [](TDensityBerPointSettings& s) { s.shardCount = 2, s.minEvents = 5; },
           [](TDensityBerPointSettings& s) { s.snrMilliDb = 1L << 23; }}) {
    TDensityBerPointSettings settings = good;
    change(settings);
    EXPECT_THROW(RunDensityBerPoint(settings), std::invalid_argument);
  }
}
