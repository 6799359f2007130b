// Time from a click on the button to the new picture on the Xvfb screen, run
// after run, against the same button release on a bare spot of the form, which
// does nothing (measured in the same run, in turns): what remains is the
// program's share. Measured at display scale 1 and 2, on a server with shared
// memory (MIT-SHM) and on one without, each with a program of its own. Beside
// the wall-clock times, which a busy machine stretches, the processor time the
// program and the X server spend on each (from /proc/PID/schedstat).
//
// E2PR4_BENCH_PROGRAM names another build of the program to measure instead
// (an older one, to compare with; run it with --benchmark_filter=scale1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "testkit/ExpectedPicture.h"
#include "testkit/ScaledPicture.h"
#include "testkit/harness/GuiHarness.h"

namespace {

using namespace guitest;
using Clock = std::chrono::steady_clock;

constexpr int kClicks = 30;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time the process has run so far, in ms.
double CpuMs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  stat >> ns;
  return ns / 1e6;
}

// Wall-clock and processor times of one timed step.
struct Times {
  std::vector<double> wall, programCpu, serverCpu;
};

std::string ProgramPath() {
  const char* other = std::getenv("E2PR4_BENCH_PROGRAM");
  return other && *other ? other : E2PR4SIM_PATH;
}

struct Configuration {
  int scale;
  bool sharedMemory;
};

XServer::Options ServerFor(const Configuration& c) {
  XServer::Options options;
  // Beside the executable, in the build tree, whatever directory it is started from.
  options.artifactsDir = std::filesystem::canonical("/proc/self/exe").parent_path() / "gui-artifacts";
  options.screen = "1600x1200x24";
  if (c.scale == 2) options.resources = "Xft.dpi: 192";
  if (!c.sharedMemory) options.serverArguments = {"-extension", "MIT-SHM"};
  return options;
}

// One start of the program on a server of its own, first frame shown.
struct Session {
  explicit Session(const Configuration& c)
      : scale(c.scale),
        server(ServerFor(c)),
        process(server.launch(ProgramPath())),
        window(server.waitForWindow(expected::kCaption)) {
    scaled::WaitForFirstFrame(window, scale);
    window.focus();
  }
  // The button acts on release: the press comes first, untimed.
  void PressAt(int x, int y) const {
    server.runTool({"xdotool", "mousemove", "--window", window.idText(), std::to_string(x * scale),
                    std::to_string(y * scale), "mousedown", "1"});
  }
  void Release() const { server.runTool({"xdotool", "mouseup", "1"}); }

  int scale;
  XServer server;
  ChildProcess process;
  ClientWindow window;
};

std::pair<int, int> FirstChange(const Image& before, const Image& after) {
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (!expected::UnderButton(x, y) && before.pixel(x, y) != after.pixel(x, y)) return {x, y};
  return {0, 0};
}

struct Result {
  std::string name;
  double click, bare, clickProgramCpu, bareProgramCpu, clickServerCpu, bareServerCpu;
};
std::vector<Result> results;

// Times `step` (which ends when its effect shows) and records the times.
template <class Step>
double Timed(const Session& session, Times& times, Step step) {
  const double program = CpuMs(session.process.pid()), server = CpuMs(session.server.serverPid());
  const auto start = Clock::now();
  step();
  const double ms = Ms(Clock::now() - start);
  times.wall.push_back(ms);
  times.programCpu.push_back(CpuMs(session.process.pid()) - program);
  times.serverCpu.push_back(CpuMs(session.server.serverPid()) - server);
  return ms;
}

void BM_ClickToPicture(benchmark::State& state, Configuration c) {
  Times clicks, bare;
  try {
    Session session(c);
    const int s = c.scale;
    int run = 0;
    Image shown = expected::Plot(0);
    for (auto _ : state) {
      const Image next = expected::Plot(++run);
      // A pixel this run changes, polled alone (fast); the whole plot is checked after.
      const auto [px, py] = FirstChange(shown, next);
      session.PressAt(expected::kButtonCentreX, expected::kButtonCentreY);
      const double ms = Timed(session, clicks, [&] {
        session.Release();
        session.window.waitForPixel((expected::kPlotLeft + px) * s, (expected::kPlotTop + py) * s, next.pixel(px, py));
      });
      const Image plot = session.window.grab(scaled::PlotRect(s));
      if (scaled::PlotDifferences(next, plot, s) != 0) {
        state.SkipWithError("the picture differs from the expected run");
        return;
      }
      shown = next;
      state.SetIterationTime(ms / 1000.0);
      // The same release on the form's background: no control, no run.
      session.PressAt(5, 470);
      Timed(session, bare, [&] { session.Release(); });
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  const Result result{"scale " + std::to_string(c.scale) + (c.sharedMemory ? ", MIT-SHM" : ", no MIT-SHM"),
                      Median(clicks.wall),
                      Median(bare.wall),
                      Median(clicks.programCpu),
                      Median(bare.programCpu),
                      Median(clicks.serverCpu),
                      Median(bare.serverCpu)};
  results.push_back(result);
  state.counters["click_ms"] = result.click;
  state.counters["bare_release_ms"] = result.bare;
  state.counters["share_ms"] = result.click - result.bare;
  state.counters["share_cpu_ms"] =
      result.clickProgramCpu + result.clickServerCpu - result.bareProgramCpu - result.bareServerCpu;
}

BENCHMARK_CAPTURE(BM_ClickToPicture, scale1_shm, Configuration{1, true})
    ->UseManualTime()
    ->Iterations(kClicks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickToPicture, scale1_no_shm, Configuration{1, false})
    ->UseManualTime()
    ->Iterations(kClicks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickToPicture, scale2_shm, Configuration{2, true})
    ->UseManualTime()
    ->Iterations(kClicks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickToPicture, scale2_no_shm, Configuration{2, false})
    ->UseManualTime()
    ->Iterations(kClicks)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  std::printf(
      "\nClick (button release) to the new picture, medians of %d runs, against the same release on a bare spot:\n",
      kClicks);
  for (const Result& r : results)
    std::printf("  %-22s click %6.2f ms   bare release %6.2f ms   the program's share %5.2f ms\n", r.name.c_str(),
                r.click, r.bare, r.click - r.bare);
  std::printf("Processor time of a click against a bare release (medians, program + X server):\n");
  for (const Result& r : results)
    std::printf("  %-22s click %5.2f + %5.2f ms   bare release %5.2f + %5.2f ms   the click's own %5.2f ms\n",
                r.name.c_str(), r.clickProgramCpu, r.clickServerCpu, r.bareProgramCpu, r.bareServerCpu,
                r.clickProgramCpu + r.clickServerCpu - r.bareProgramCpu - r.bareServerCpu);
  benchmark::Shutdown();
  return 0;
}
