// Ten batches of a thousand runs each in one program, pressed through the
// button with real X input (key C and clicks), every batch checked on the plot.
// Reports each batch's wall time and the program's processor time, the last
// batch against the first (1.0: no run got slower), and the resident memory
// after each batch.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "ProgramBenchmarkMain.h"
#include "testkit/ProcessStatus.h"
#include "testkit/RunDriver.h"
#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiHarness.h"

namespace {

using namespace guitest;
using Clock = std::chrono::steady_clock;

constexpr int kBatches = 10, kRunsPerBatch = 1000;

// The base class is constructed first, so the program is already started when the driver's
// initializer reads its server, window and process id.
struct Session : RunningProgram {
  Session() : RunningProgram({}, E2PR4SIM_PATH) {}
  load::RunDriver driver{server, window, process.pid(), Millis{60'000}};
};

struct Batch {
  double wallMs = 0, programCpuMs = 0;
  load::ResidentMemory memory;
};

// Both outlive the benchmark function: session must be set before it runs, and batches is read
// again by the summary in main.
std::unique_ptr<Session> session;
std::vector<Batch> batches;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Each iteration is one batch against the same running program, so slowdowns and memory growth
// carry over from batch to batch. The wall time is taken before the second processor-time reading,
// which keeps that reading out of it. A harness error ends the benchmark, leaving only the
// finished batches in the list.
void BM_ThousandRunBatch(benchmark::State& state) {
  const pid_t pid = session->process.pid();
  for (auto _ : state) {
    const auto cpuBefore = load::ProcessorTime(pid);
    const auto start = Clock::now();
    try {
      session->driver.Run(kRunsPerBatch);
    } catch (const HarnessError& error) {
      state.SkipWithError(error.what());
      return;
    }
    Batch batch;
    batch.wallMs = Ms(Clock::now() - start);
    batch.programCpuMs = static_cast<double>((load::ProcessorTime(pid) - cpuBefore).count());
    batch.memory = load::ReadResidentMemory(pid);
    batches.push_back(batch);
    // Manual time is given in seconds: a batch of 2500 ms is reported as 2.5.
    state.SetIterationTime(batch.wallMs / 1000.0);
  }
  const Batch& first = batches.front();
  const Batch& last = batches.back();
  state.counters["first_ms"] = first.wallMs;
  state.counters["last_ms"] = last.wallMs;
  state.counters["last/first"] = last.wallMs / first.wallMs;
  state.counters["cpu_last/first"] = last.programCpuMs / first.programCpuMs;
  state.counters["VmRSS_KiB"] = static_cast<double>(last.memory.rssKiB);
}
// The fixed iteration count stops the library from choosing its own, which would change the number
// of batches.
BENCHMARK(BM_ThousandRunBatch)->UseManualTime()->Iterations(kBatches)->Unit(benchmark::kMillisecond);

// Needs at least one batch, because front and back are undefined on an empty vector. The runs
// column is cumulative: the third batch shows 3000.
void PrintBatches() {
  std::printf("\n%-6s %8s %10s %16s %10s %10s\n", "batch", "runs", "wall ms", "program cpu ms", "VmRSS KiB",
              "VmHWM KiB");
  for (std::size_t k = 0; k < batches.size(); ++k)
    std::printf("%-6zu %8zu %10.0f %16.0f %10ld %10ld\n", k + 1, (k + 1) * kRunsPerBatch, batches[k].wallMs,
                batches[k].programCpuMs, batches[k].memory.rssKiB, batches[k].memory.peakKiB);
  const Batch& first = batches.front();
  const Batch& last = batches.back();
  std::printf("Last batch against the first: wall %.0f / %.0f ms = %.2f, program cpu %.0f / %.0f ms = %.2f\n",
              last.wallMs, first.wallMs, last.wallMs / first.wallMs, last.programCpuMs, first.programCpuMs,
              last.programCpuMs / first.programCpuMs);
}

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksOnOneStart(argc, argv, "bench_load", session, [] {
    // A failed or filtered-out benchmark leaves fewer than ten batches, and then no table is
    // printed.
    if (batches.size() == static_cast<std::size_t>(kBatches)) PrintBatches();
  });
}
