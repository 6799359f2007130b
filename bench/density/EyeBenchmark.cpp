// What the detection window's eye diagram costs: one run's equalised signal
// between samples (24 points a bit period) against reading the run itself
// (DetectRecordingRun), in the same run. The window reads up to 32 kept runs
// again when the SNR or the channel row changes, so 32 times the eye of a run
// is the longest wait a key can cause; the goal keeps it near a tenth of a second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "RatioReporter.h"
#include "channel/runs/RunEye.h"
#include "testkit/SeriesRuns.h"

namespace {

constexpr int kOffsets = 24, kKeptRuns = 32;

TRecordingRunSettings Settings(double jitter) {
  return {{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, jitter};
}

void BM_RunAtDensity(benchmark::State& state, double jitter) {
  const TRunRecord record = FirstSeriesRun();
  for (auto _ : state)
    benchmark::DoNotOptimize(DetectRecordingRun(record.precodedBits, Settings(jitter), 22.0, 1, 13).userErrors);
}

void BM_RunEye(benchmark::State& state, double jitter) {
  const TRunRecord record = FirstSeriesRun();
  const TRecordingRun run = DetectRecordingRun(record.precodedBits, Settings(jitter), 22.0, 1, 13);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        EqualizedBetweenSamples(record.precodedBits, Settings(jitter), run, 1, 13, kOffsets).values.data());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<benchmark::internal::Benchmark*> benchmarks;
  for (double jitter : {0.0, 0.05}) {
    const std::string suffix = jitter > 0 ? "/jitter:0.05" : "";
    benchmarks.push_back(benchmark::RegisterBenchmark(("BM_RunAtDensity" + suffix).c_str(),
                                                      [jitter](benchmark::State& s) { BM_RunAtDensity(s, jitter); }));
    benchmarks.push_back(benchmark::RegisterBenchmark(("BM_RunEye" + suffix).c_str(),
                                                      [jitter](benchmark::State& s) { BM_RunEye(s, jitter); }));
  }
  for (auto* registered : benchmarks) WithMinimum(registered)->Unit(benchmark::kMicrosecond)->Repetitions(3);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter, {{"eye of a run / the run read back", "BM_RunEye/repeats:3", "BM_RunAtDensity/repeats:3", ""},
                         {"the same with jitter 0.05", "BM_RunEye/jitter:0.05/repeats:3",
                          "BM_RunAtDensity/jitter:0.05/repeats:3", ""}});
  for (const char* name : {"BM_RunEye/repeats:3", "BM_RunEye/jitter:0.05/repeats:3"})
    if (const auto nanoseconds = reporter.Fastest(name))
      std::printf("  %-36s %d kept runs: %.1f ms (goal <= 150 ms)\n", name, kKeptRuns, *nanoseconds * kKeptRuns / 1e6);
  benchmark::Shutdown();
  return 0;
}
