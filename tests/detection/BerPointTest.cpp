#include <gtest/gtest.h>

#include <stdexcept>

#include "channel/BerPoint.h"

namespace {

TBerPointSettings Settings(double snrDb, int frameBits, std::uint64_t maxBits, std::uint64_t minEvents) {
  TBerPointSettings settings;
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
TEST(BerPoint, CountsDoNotDependOnTheThreadCount) {
  TBerPointSettings settings = Settings(9, 256, 20'000'000, 300);
  std::vector<TBerCounts> reports;
  const TBerCounts one = RunBerPoint(settings, [&reports](const TBerCounts& so) { reports.push_back(so); });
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
    EXPECT_EQ(RunBerPoint(settings), one) << threads << " threads";
  }
}

// Shards take the frames f = I (mod N): four of them add up to the one process.
TEST(BerPoint, ShardsAddUpToTheWholePoint) {
  TBerPointSettings settings = Settings(8, 1000, 300'000, 0);
  settings.threads = 2;
  const TBerCounts whole = RunBerPoint(settings);
  EXPECT_EQ(whole.frames, 300u);
  TBerCounts added;
  settings.shardCount = 4;
  for (int shard = 0; shard < 4; ++shard) {
    settings.shardIndex = shard;
    settings.threads = 1 + shard % 2;
    const TBerCounts part = RunBerPoint(settings);
    EXPECT_EQ(part.frames, 75u);
    added += part;
  }
  EXPECT_EQ(added, whole);
  EXPECT_GT(whole.bitErrors, 0u);
}

TEST(BerPoint, TheBudgetIsWholeFramesAndAtLeastOne) {
  struct TCase {
    int frameBits;
    std::uint64_t maxBits, frames;
  };
  for (const TCase& c : {TCase{4096, 10000, 2}, TCase{4096, 100, 1}, TCase{1, 5, 5}, TCase{7, 7000, 1000}}) {
    const TBerCounts counts = RunBerPoint(Settings(12, c.frameBits, c.maxBits, 0));
    EXPECT_EQ(counts.frames, c.frames) << c.frameBits << " " << c.maxBits;
    EXPECT_EQ(counts.bits, c.frames * c.frameBits) << c.frameBits << " " << c.maxBits;
  }
}

// The noise is keyed by the SNR: a thousandth of a dB apart is other noise
// (nearly the same sigma, other errors), the same SNR the same counts.
TEST(BerPoint, EachSnrHasNoiseOfItsOwn) {
  TBerPointSettings settings = Settings(7, 4096, 400'000, 0);
  const TBerCounts first = RunBerPoint(settings);
  EXPECT_EQ(RunBerPoint(settings), first);
  settings.snrMilliDb += 1;
  EXPECT_NE(RunBerPoint(settings), first);
}

// The Viterbi detector beats the threshold detector by far at moderate noise; without noise neither errs.
TEST(BerPoint, TheViterbiDetectorMakesFewerErrorsThanTheThreshold) {
  const TBerCounts noisy = RunBerPoint(Settings(10, 4096, 1'000'000, 0));
  EXPECT_GT(noisy.bitErrors, 0u);
  EXPECT_GT(noisy.thresholdErrors, 10 * noisy.bitErrors);
  EXPECT_GE(noisy.bitErrors, 2 * noisy.errorEvents);  // every event costs at least two user bits
  const TBerCounts quiet = RunBerPoint(Settings(40, 4096, 1'000'000, 0));
  EXPECT_EQ(quiet.bitErrors + quiet.thresholdErrors + quiet.errorEvents, 0u);
}

TEST(BerPoint, SettingsItCannotRunAreRefused) {
  auto with = [](auto change) {
    TBerPointSettings settings = Settings(10, 100, 1000, 0);
    change(settings);
    return settings;
  };
  const TBerPointSettings refused[] = {
      with([](TBerPointSettings& s) { s.frameBits = 0; }),
      with([](TBerPointSettings& s) { s.threads = -1; }),
      with([](TBerPointSettings& s) { s.snrMilliDb = 9'000'000; }),
      with([](TBerPointSettings& s) { s.shardCount = 0; }),
      with([](TBerPointSettings& s) { s.shardCount = 4, s.shardIndex = 4; }),
      with([](TBerPointSettings& s) { s.shardCount = 4, s.shardIndex = -1; }),
      with([](TBerPointSettings& s) { s.shardCount = 2, s.minEvents = 10; }),
  };
  for (const TBerPointSettings& settings : refused) EXPECT_THROW(RunBerPoint(settings), std::invalid_argument);
}

// A stop asked for while the point runs begins no further block: the counts
// are those of whole blocks, well short of the budget.
TEST(BerPoint, AStopBeginsNoFurtherBlock) {
  TBerPointSettings settings = Settings(10, 256, 100'000'000, 0);
  std::atomic<bool> stop = false;
  settings.stop = &stop;
  const TBerCounts counts = RunBerPoint(settings, [&stop](const TBerCounts&) { stop = true; });
  EXPECT_GT(counts.frames, 0u);
  EXPECT_EQ(counts.frames % FramesPerBlock(256), 0u);
  EXPECT_LT(counts.bits, settings.maxBits / 10);
}
