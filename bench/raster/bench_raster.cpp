// Speed of the raster primitives on the program's 600 x 400 buffer, against memset
// of the same bytes; and the program's own drawing of a run (its frame and
// waveform functions) against cairo drawing the same picture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "CairoMix.h"
#include "PlotScene.h"
#include "RatioReporter.h"
#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/PlotFrame.h"
#include "channel/simulator/Waveform.h"
#include "raster/Raster.h"

namespace {

constexpr int32_t kWidth = PlotScene::kWidth, kHeight = PlotScene::kHeight;

// Every benchmark gets the "min" statistic the ratios are taken from.
template <class Function>
void Register(const char* name, Function function) {
  WithMinimum(benchmark::RegisterBenchmark(name, function));
}

const PlotScene& Scene() {
  static const PlotScene scene = PlotScene::Make();
  return scene;
}

// Runs `draw` once per iteration and counts `pixels` items per iteration.
template <class Draw>
void Measure(benchmark::State& state, int64_t pixels, Draw draw) {
  TPlotBuffer buffer;
  for (auto _ : state) {
    draw(buffer.ScanTable());
    benchmark::DoNotOptimize(buffer.Data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels);
}

int64_t StepSegmentPixels(const PlotScene& scene) {
  int64_t pixels = 0;
  for (int32_t x = 0; x + 1 < kWidth; ++x) {
    const int32_t n = std::abs(scene.curveRows[x + 1] - scene.curveRows[x]);
    pixels += n == 0 ? 1 : n;
  }
  return pixels;
}

void RegisterFills() {
  Register("Memset/600x400", [](benchmark::State& state) {
    Measure(state, kWidth * kHeight, [](uint8_t* const* t) { std::memset(t[0], 0, kWidth * kHeight); });
  });
  Register("ClearBmp/600x400", [](benchmark::State& state) {
    Measure(state, kWidth * kHeight, [](uint8_t* const* t) { ClearBmp(t, kWidth, kHeight); });
  });
  Register("FillBmp/600x400", [](benchmark::State& state) {
    Measure(state, kWidth * kHeight, [](uint8_t* const* t) { FillBmp(t, kWidth, kHeight, 7); });
  });
}

// Items per second are pixels per second.
void RegisterPixelRates() {
  Register("HLine/600",
           [](benchmark::State& state) { Measure(state, 600, [](uint8_t* const* t) { HLine(t, 0, 200, 599, 2); }); });
  Register("VLine/400",
           [](benchmark::State& state) { Measure(state, 400, [](uint8_t* const* t) { VLine(t, 300, 0, 399, 2); }); });
  Register("Line/shallow", [](benchmark::State& state) {
    Measure(state, 599, [](uint8_t* const* t) { Line(t, 0, 0, 599, 211, 11); });
  });
  Register("Line/steep", [](benchmark::State& state) {
    Measure(state, 399, [](uint8_t* const* t) { Line(t, 0, 0, 173, 399, 11); });
  });
  Register("Line/diagonal", [](benchmark::State& state) {
    Measure(state, 399, [](uint8_t* const* t) { Line(t, 0, 0, 399, 399, 11); });
  });
  Register("DashLine/shallow", [](benchmark::State& state) {
    Measure(state, 599, [](uint8_t* const* t) {
      uint16_t pattern = 0x183C, phase = 0;
      DashLine(t, 0, 0, 599, 211, 8, pattern, phase);
    });
  });
  Register("StepSegment/curve", [](benchmark::State& state) {
    const PlotScene& scene = Scene();
    Measure(state, StepSegmentPixels(scene), [&](uint8_t* const* t) {
      for (int32_t x = 0; x + 1 < kWidth; ++x) StepSegment(t, x, scene.curveRows[x], scene.curveRows[x + 1], 14);
    });
  });
  Register("Ring2/41", [](benchmark::State& state) {
    const PlotScene& scene = Scene();
    Measure(state, 41 * 12, [&](uint8_t* const* t) {
      for (int32_t j = 0; j < PlotScene::kMarkers; ++j) Ring2(t, scene.markerColumns[j], scene.markerRows[j], 15);
    });
  });
  Register("Disc/r8",
           [](benchmark::State& state) { Measure(state, 221, [](uint8_t* const* t) { Disc(t, 300, 200, 8, 5); }); });
  Register("Circle/r8",
           [](benchmark::State& state) { Measure(state, 44, [](uint8_t* const* t) { Circle(t, 300, 200, 8, 5); }); });
}

void RegisterMixes() {
  // What a press of the button draws: clear, two grids, four lines, four dash-dot
  // lines, 599 step segments, 41 rings.
  Register("DrawingMix/raster", [](benchmark::State& state) {
    const PlotScene& scene = Scene();
    Measure(state, kWidth * kHeight, [&](uint8_t* const* t) {
      DrawPlotFrame(t);
      DrawWaveform(t, scene.waveform.data());
    });
  });
  for (const auto& [name, format] :
       {std::pair{"DrawingMix/cairoA8", CAIRO_FORMAT_A8}, std::pair{"DrawingMix/cairoRGB24", CAIRO_FORMAT_RGB24}}) {
    Register(name, [format = format](benchmark::State& state) {
      const PlotScene& scene = Scene();
      CairoMix cairo(format);
      for (auto _ : state) {
        cairo.Draw(scene);
        benchmark::DoNotOptimize(cairo.Pixels());
      }
      state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    });
  }
}

// The machine may be shared, so by default every benchmark is repeated and the
// repetitions of all benchmarks are interleaved in random order; the ratios use
// the fastest repetition of each, since interference only ever adds time. Flags
// given on the command line come later and win.
std::vector<char*> WithDefaultFlags(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  static char minTime[] = "--benchmark_min_time=0.2";
  std::vector<char*> args = {argv[0], repetitions, interleave, aggregatesOnly, minTime};
  args.insert(args.end(), argv + 1, argv + argc);
  args.push_back(nullptr);
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args = WithDefaultFlags(argc, argv);
  argc = int(args.size()) - 1;
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterFills();
  RegisterPixelRates();
  RegisterMixes();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter, {
                            {"ClearBmp / memset", "ClearBmp/600x400", "Memset/600x400", "<= 1.1"},
                            {"FillBmp / memset", "FillBmp/600x400", "Memset/600x400", "<= 1.1"},
                            {"drawing mix / memset", "DrawingMix/raster", "Memset/600x400", "<= 10"},
                            {"cairo A8 mix / raster mix", "DrawingMix/cairoA8", "DrawingMix/raster", ">= 20"},
                            {"cairo RGB24 mix / raster mix", "DrawingMix/cairoRGB24", "DrawingMix/raster", ">= 20"},
                        });
  benchmark::Shutdown();
  return 0;
}
