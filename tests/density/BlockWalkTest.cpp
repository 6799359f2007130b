// The walk of a point's blocks takes the thread count it is asked for, above
// the core count too, quietly: a thread count is the user's choice of workers.

#include <gtest/gtest.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "channel/ber/BlockWalk.h"

namespace {

struct TBlockCount {
  std::uint64_t errorEvents = 0;
  std::uint64_t blocks = 0;
  TBlockCount& operator+=(const TBlockCount& other) {
    blocks += other.blocks;
    return *this;
  }
};

}  // namespace

// Each block waits until as many blocks as threads are under way at once, so
// the walk ends only when it ran that many threads side by side (or a
// generous deadline passes, for a walk that had fewer).
TEST(BlockWalk, RunsAsManyThreadsAsAskedAboveTheCoreCountWithoutAWord) {
  const int threads = tbb::info::default_concurrency() + 3;
  std::atomic<int> inside = 0, most = 0;
  std::atomic<bool> gaveUp = false;
  const auto runBlock = [&](std::uint64_t) {
    const int now = ++inside;
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {}
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (most.load() < threads && !gaveUp) {
      if (std::chrono::steady_clock::now() > deadline) gaveUp = true;
      std::this_thread::yield();
    }
    --inside;
    return TBlockCount{0, 1};
  };
  TBlockCount total;
  testing::internal::CaptureStderr();
  AddBlocksInFrameOrder<TBlockCount>(total, static_cast<std::uint64_t>(threads), threads, 0, nullptr, runBlock, {});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(total.blocks, static_cast<std::uint64_t>(threads));
  EXPECT_EQ(most.load(), threads);
  EXPECT_EQ(said, "");
}
