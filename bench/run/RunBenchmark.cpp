// One run's work without the transfer to the X server, against a memset of
// the 240,000-byte plot buffer measured in the same run; and the pulse table's
// build time at start-up.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "app/PlotFrame.h"
#include "app/PulseTable.h"
#include "app/Run.h"
#include "app/SequenceText.h"
#include "platform/ImagePicture.h"
#include "ximage/Ximage3.h"

namespace {

constexpr int kBytes = plot::kWidth * plot::kHeight;

void BM_Memset(benchmark::State& state) {
  std::vector<std::uint8_t> buffer(kBytes);
  int value = 0;
  for (auto _ : state) {
    std::memset(buffer.data(), ++value, buffer.size());
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memset);

// Everything a press does but printing on the screen: frame, channel model,
// text lines, waveform, curve, markers, and buffer 0 converted to colours.
struct RunWork {
  TXImage3 image{nullptr};
  TImagePicture picture{plot::kWidth, plot::kHeight, TRgb{0, 0, 0}};
  TRunSeries series;
  TRunRecord run;
  char bars[kBitsPerRun + 1], digits[kBitsPerRun + 1];

  RunWork() {
    for (const plot::TPaletteEntry& entry : plot::kPalette)
      image.PalTable[entry.index] = {entry.colour.red, entry.colour.green, entry.colour.blue, 0};
    image.AssignPalette(0);
    image.ResizeBmp(0, plot::kWidth, plot::kHeight);
  }
  void Run() {
    series.Next(run, image.ScanTable[0]);
    SampledLines(run.sampledValues, bars, digits);
    picture.DrawBitmap(0, 0, *image.Bmp[0]);
  }
};

void BM_OneRun(benchmark::State& state) {
  RunWork work;
  for (auto _ : state) {
    work.Run();
    benchmark::DoNotOptimize(work.picture.Pixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OneRun);

void BM_PulseTableBuild(benchmark::State& state) {
  static float table[kPulseTableSize];
  for (auto _ : state) {
    BuildPulseTable(table);
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_PulseTableBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter, {{"one run's work / memset", "BM_OneRun", "BM_Memset", "<= 25"}});
  benchmark::Shutdown();
  return 0;
}
