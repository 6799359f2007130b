// Time from a click on the button to the new picture on the Xvfb screen, run
// after run, against the same button release on a bare spot of the form, which
// does nothing (measured in the same run): what remains is the program's share.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testkit/ExpectedPicture.h"
#include "ProgramBenchmarkMain.h"
#include "testkit/RunningProgram.h"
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

struct Session : RunningProgram {
  Session() : RunningProgram({}, E2PR4SIM_PATH) { window.focus(); }
  void Press(int x, int y) const {
    server.runTool({"xdotool", "mousemove", "--window", window.idText(), std::to_string(x), std::to_string(y),
                    "mousedown", "1"});
  }
  void Release() const { server.runTool({"xdotool", "mouseup", "1"}); }
};

std::pair<int, int> FirstChange(const Image& before, const Image& after) {
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (!expected::UnderButton(x, y) && before.pixel(x, y) != after.pixel(x, y)) return {x, y};
  return {0, 0};
}

std::unique_ptr<Session> session;
std::vector<double> clickToPicture, xdotoolAlone;

void BM_ClickToPicture(benchmark::State& state) {
  int run = 0;
  Image shown = expected::Plot(0);
  for (auto _ : state) {
    const Image next = expected::Plot(++run);
    // A pixel this run changes, polled alone (fast); the whole plot is checked after.
    const auto [px, py] = FirstChange(shown, next);
    // The button acts on release: press first, then time the release.
    session->Press(expected::kButtonCentreX, expected::kButtonCentreY);
    const auto start = Clock::now();
    session->Release();
    session->window.waitForPixel(expected::kPlotLeft + px, expected::kPlotTop + py, next.pixel(px, py));
    const double ms = Ms(Clock::now() - start);
    if (expected::PlotDifferences(next, expected::GrabPlot(session->window)) != 0) {
      state.SkipWithError("the picture differs from the expected run");
      return;
    }
    shown = next;
    clickToPicture.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
}
BENCHMARK(BM_ClickToPicture)->UseManualTime()->Iterations(kClicks)->Unit(benchmark::kMillisecond);

void BM_XdotoolAlone(benchmark::State& state) {
  for (auto _ : state) {
    session->Press(5, 470);  // the form's background: no control, no run
    const auto start = Clock::now();
    session->Release();
    const double ms = Ms(Clock::now() - start);
    xdotoolAlone.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
}
BENCHMARK(BM_XdotoolAlone)->UseManualTime()->Iterations(kClicks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksOnOneStart(argc, argv, "bench_click", session, [] {
    if (clickToPicture.empty() || xdotoolAlone.empty()) return;
    std::printf("\nClick to picture: median %.1f ms over %zu runs; the same release on a bare spot %.1f ms; the program's share %.1f ms\n",
                Median(clickToPicture), clickToPicture.size(), Median(xdotoolAlone),
                Median(clickToPicture) - Median(xdotoolAlone));
  });
}
