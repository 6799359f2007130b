// What drawing the detection window's eye diagram costs, once the kept runs'
// traces are read (EyeBenchmark.cpp): 32 runs of EPR4 at Ds 2.5 laid over each
// other into the picture, the earlier ones counted per pixel into a density.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/window/DensityPicture.h"
#include "app/window/DetectionPicture.h"
#include "app/window/EyePicture.h"
#include "testkit/SeriesRuns.h"

namespace {

constexpr int kOffsets = 24, kKeptRuns = 32;

void BM_DrawEye(benchmark::State& state) {
  namespace dp = detection_picture;
  const TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("epr4"), 15, 0};
  const std::vector<TRunRecord> records = SeriesRuns(kKeptRuns);
  std::vector<TRunEye> eyes;
  for (int n = 1; n <= kKeptRuns; ++n) {
    const TRecordingRun run = DetectRecordingRun(records[n - 1].precodedBits, settings, 22.0, 1, n);
    eyes.push_back(EqualizedBetweenSamples(records[n - 1].precodedBits, settings, run, 1, n, kOffsets));
  }
  const std::vector<double> levels = TargetLevels(settings.target.value());
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(dp::kWidth) * dp::kHeight);
  std::vector<std::uint8_t*> table;
  for (int row = 0; row < dp::kHeight; ++row) table.push_back(&pixels[static_cast<std::size_t>(row) * dp::kWidth]);
  for (auto _ : state) {
    DrawEyeDiagram(TTopDown(table.data()), eyes, levels);
    benchmark::DoNotOptimize(pixels.data());
  }
}

}  // namespace

BENCHMARK(BM_DrawEye)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK_MAIN();
