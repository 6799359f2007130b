// Start-up of the program against a bare FLTK window, measured in the same run under one private Xvfb:
// the time from fork/exec to the first shown frame (window viewable and client (40, 439) showing
// (0, 255, 0)), and the peak resident memory of the whole run (wait4's ru_maxrss after a window-manager
// style close). The goal is at most 1.3 times the bare window in both, at scale 1 and at display scale 2
// against a bare window with a button of the same size. Also the program at scale 2 against itself at
// scale 1 (no goal: a figure to watch).
#include "testkit/harness/GuiHarness.h"
#ifdef E2PR4SIM_PATH
#include "testkit/ExpectedPicture.h"
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace guitest;

constexpr Rgb kFirstFrameColour{0, 255, 0};
constexpr int kProbeX = 40;
constexpr int kProbeY = 439;
constexpr int kRuns = 20;
constexpr double kGoal = 1.3;
const Millis kPatience{10000};

struct Subject {
  const char* name;
  const char* path;
  const char* caption;
  std::vector<std::string> args = {};
  Environment env = {};
  int scale = 1;  // the first frame's probe lies this many times further out
};

struct Sample {
  double firstFrameMs = 0;
  double peakRssKiB = 0;
};

std::unique_ptr<XServer> server;
const Subject kBare{"bare_window", BARE_WINDOW_PATH, "Bare Window"};
// The same window with one captioned button: it loads the fonts any window with text needs.
const Subject kBareWithButton{"bare+button", BARE_WINDOW_PATH, "Bare Window", {"--with-button"}};
// The same at twice the size, with a caption twice as large, as the program's window at scale 2.
const Subject kBareWithButtonAtTwo{
    "bare+button@2", BARE_WINDOW_PATH, "Bare Window", {"--with-button", "--scale", "2"}, {}, 2};

Sample startOnce(const Subject& subject) {
  ChildProcess program = server->launch(subject.path, subject.args, subject.env);
  const ClientWindow window = server->waitForWindow(subject.caption, kPatience);
  // The probe is the plot frame's bottom-left pixel: (40, 439) at scale 1.
  window.waitForPixel(kProbeX * subject.scale, (kProbeY + 1) * subject.scale - 1, kFirstFrameColour, kPatience);
  const auto shown = std::chrono::steady_clock::now();
  window.close();
  const int exitCode = program.waitForExit(kPatience);
  if (exitCode != 0) throw HarnessError(std::string(subject.name) + " ended with " + std::to_string(exitCode));
  return {std::chrono::duration<double, std::milli>(shown - program.startTime()).count(), double(program.peakRssKiB())};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Series {
  std::vector<double> times, memory;
  void add(const Sample& sample) {
    times.push_back(sample.firstFrameMs);
    memory.push_back(sample.peakRssKiB);
  }
  Sample typical() const { return {median(times), median(memory)}; }
};

// The baseline on its own.
void BM_Startup(benchmark::State& state, Subject subject) {
  Series series;
  try {
    startOnce(subject);  // untimed: brings the libraries into the page cache
    for (auto _ : state) {
      const Sample sample = startOnce(subject);
      state.SetIterationTime(sample.firstFrameMs / 1000);
      series.add(sample);
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  state.counters["first_frame_ms"] = series.typical().firstFrameMs;
  state.counters["peak_rss_KiB"] = series.typical().peakRssKiB;
}

struct Comparison {
  Sample program, bare;
  const char* name;
  const char* baseline;
  bool hasGoal;
};
std::vector<Comparison> comparisons;  // filled by BM_StartupVsBare for the summary

// The program against the baseline, started in turns (order alternating) so that a change in the
// machine's load over the run weighs on both alike. Iteration time is the program's.
void BM_StartupVsBare(benchmark::State& state, Subject subject, Subject baseline, bool hasGoal = true) {
  Series programSeries, bareSeries;
  bool programFirst = false;
  try {
    startOnce(subject);
    startOnce(baseline);
    for (auto _ : state) {
      programFirst = !programFirst;
      const Sample first = startOnce(programFirst ? subject : baseline);
      const Sample second = startOnce(programFirst ? baseline : subject);
      const Sample& program = programFirst ? first : second;
      state.SetIterationTime(program.firstFrameMs / 1000);
      programSeries.add(program);
      bareSeries.add(programFirst ? second : first);
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  const Comparison result{programSeries.typical(), bareSeries.typical(), subject.name, baseline.name, hasGoal};
  comparisons.push_back(result);
  state.counters["first_frame_ms"] = result.program.firstFrameMs;
  state.counters["bare_first_frame_ms"] = result.bare.firstFrameMs;
  state.counters["time_vs_bare"] = result.program.firstFrameMs / result.bare.firstFrameMs;
  state.counters["peak_rss_KiB"] = result.program.peakRssKiB;
  state.counters["bare_peak_rss_KiB"] = result.bare.peakRssKiB;
  state.counters["rss_vs_bare"] = result.program.peakRssKiB / result.bare.peakRssKiB;
}

BENCHMARK_CAPTURE(BM_Startup, bare_window, kBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);

#ifdef E2PR4SIM_PATH
const Subject kProgram{"e2pr4sim", E2PR4SIM_PATH, expected::kCaption};
BENCHMARK_CAPTURE(BM_StartupVsBare, e2pr4sim_vs_bare, kProgram, kBare)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(BM_StartupVsBare, e2pr4sim_vs_bare_with_button, kProgram, kBareWithButton)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
const Subject kProgramAtTwo{"e2pr4sim@2", E2PR4SIM_PATH, expected::kCaption, {}, {{"E2PR4_SCALE", "2"}}, 2};
const Subject kProgramAtOne{"e2pr4sim@1", E2PR4SIM_PATH, expected::kCaption, {}, {{"E2PR4_SCALE", "1"}}, 1};
BENCHMARK_CAPTURE(BM_StartupVsBare, e2pr4sim_scale2_vs_bare_with_button_scale2, kProgramAtTwo, kBareWithButtonAtTwo)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(BM_StartupVsBare, e2pr4sim_scale2_vs_scale1, kProgramAtTwo, kProgramAtOne, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
#endif

void printSummary() {
  if (comparisons.empty()) {
    std::printf("\nStart-up: no comparison (e2pr4sim not built or its runs failed)\n");
    return;
  }
  std::printf("\nStart-up, medians of %d runs each, started in turns with the baseline under one Xvfb:\n", kRuns);
  for (const auto& [program, bare, name, baseline, hasGoal] : comparisons) {
    const double time = program.firstFrameMs / bare.firstFrameMs;
    const double rss = program.peakRssKiB / bare.peakRssKiB;
    std::printf("  %-12s first frame %8.1f ms   peak RSS %8.0f KiB\n", baseline, bare.firstFrameMs, bare.peakRssKiB);
    std::printf("  %-12s first frame %8.1f ms   peak RSS %8.0f KiB\n", name, program.firstFrameMs, program.peakRssKiB);
    if (!hasGoal) {
      std::printf("  %s / %s: time %.2f, peak RSS %.2f\n", name, baseline, time, rss);
      continue;
    }
    std::printf("  %s / %s: time %.2f (%s), peak RSS %.2f (%s); goal at most %.1f\n", name, baseline, time,
                time <= kGoal ? "met" : "NOT met", rss, rss <= kGoal ? "met" : "NOT met", kGoal);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    XServer::Options options;
    // Beside the executable, in the build tree, whatever directory it is started from.
    options.artifactsDir = std::filesystem::canonical("/proc/self/exe").parent_path() / "gui-artifacts";
    options.screen = "1600x1200x24";  // room for the program at scale 2
    server = std::make_unique<XServer>(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_startup: %s\n", error.what());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  printSummary();
  server.reset();
  benchmark::Shutdown();
  return 0;
}
