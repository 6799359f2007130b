// One run's work without the transfer to the X server, against a memset of
// the 240,000-byte plot buffer measured in the same run; the same with the
// changed rows converted on into the server's 32-bit pixels at scale 1 and 2;
// and the pulse table's build time at start-up.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "app/window/SequenceText.h"
#include "channel/simulator/PlotFrame.h"
#include "channel/simulator/PulseTable.h"
#include "channel/simulator/Run.h"
#include "platform/ImagePicture.h"
#include "platform/PictureServerCopy.h"
#include "platform/ServerPixels.h"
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
// text lines, waveform, curve, markers, and buffer 0 shown in the picture
// (its changed chunks of indices found and kept).
struct RunWork {
  TXImage3 image{nullptr};
  TImagePicture picture{plot::kWidth, plot::kHeight, TRgb{0, 0, 0}};
  TRunSeries series;
  TRunRecord run;
  char bars[kBitsPerRun + 1], digits[kBitsPerRun + 1];

  RunWork() {
    plot::WritePalette(image.PalTable);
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
    benchmark::DoNotOptimize(&work.picture);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OneRun);

// The run, then its changed chunks copied into a 32-bit TrueColor image at the
// scale, as the window's draw does before sending them.
void BM_OneRunToServerPixels(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  const auto format = *TServerPixelFormat::FromMasks(0xFF0000, 0xFF00, 0xFF, 32, false);
  const int stride = plot::kWidth * s * 4;
  std::vector<std::uint8_t> server(static_cast<std::size_t>(stride) * plot::kHeight * s);
  const TServerImageRows image{server.data(), stride, format, s};
  TServerPictureCopy copy;
  RunWork work;
  for (auto _ : state) {
    work.Run();
    copy.Copy(work.picture, image, false);
    work.picture.ForgetChanges();
    benchmark::DoNotOptimize(server.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OneRunToServerPixels)->Arg(1)->Arg(2);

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
  PrintRatios(reporter,
              {{"one run's work / memset", "BM_OneRun", "BM_Memset", "<= 25"},
               {"the same and on into server pixels, scale 1 / memset", "BM_OneRunToServerPixels/1", "BM_Memset", ""},
               {"the same at scale 2 / memset", "BM_OneRunToServerPixels/2", "BM_Memset", ""}});
  benchmark::Shutdown();
  return 0;
}
