#pragma once
// The walk every BER point takes over its frames: blocks of consecutive frames
// handed out in frame order, run in parallel on the point's own arena of
// threads, and added in frame order, so that an event target or a stop falls
// on the same block for any thread count; the blocks run past it are left out.
// More threads than cores are taken as asked: the walk raises oneTBB's limit
// on workers for as long as it runs, which oneTBB would otherwise keep at the
// core count (with a warning of its own on standard error).

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// Blocks under way at a time, per thread.
constexpr int kBlocksInFlightPerThread = 2;

// Adds runBlock(b) onto total for b = 0, 1, ... in order, telling progress the
// sum after every block (one call at a time), until all `blocks` are added,
// the sum holds minEvents error events (0: no event target), or *stop is set,
// when no further block is begun.
template <class Counts, class RunBlock>
void AddBlocksInFrameOrder(Counts& total, std::uint64_t blocks, int threads, std::uint64_t minEvents,
                           const std::atomic<bool>* stop, const RunBlock& runBlock,
                           const std::function<void(const Counts&)>& progress) {
  std::uint64_t next = 0;
  std::atomic<bool> met = false;
  constexpr auto kParallelism = tbb::global_control::max_allowed_parallelism;
  std::optional<tbb::global_control> workers;
  if (static_cast<std::size_t>(threads) > tbb::global_control::active_value(kParallelism))
    workers.emplace(kParallelism, static_cast<std::size_t>(threads));
  tbb::task_arena arena(threads);
  arena.execute([&] {
    tbb::parallel_pipeline(
        static_cast<std::size_t>(threads) * kBlocksInFlightPerThread,
        tbb::make_filter<void, std::uint64_t>(tbb::filter_mode::serial_in_order,
                                              [&](tbb::flow_control& control) -> std::uint64_t {
                                                if (next < blocks && !met && !(stop && stop->load())) return next++;
                                                control.stop();
                                                return 0;
                                              }) &
            tbb::make_filter<std::uint64_t, Counts>(tbb::filter_mode::parallel, runBlock) &
            tbb::make_filter<Counts, void>(tbb::filter_mode::serial_in_order, [&](const Counts& counts) {
              if (met) return;
              total += counts;
              if (progress) progress(total);
              met = minEvents > 0 && total.errorEvents >= minEvents;
            }));
  });
}
