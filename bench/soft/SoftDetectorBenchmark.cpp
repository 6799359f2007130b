// The soft-output detector against the plain Viterbi detector, on the same
// noisy 4096-bit EPR4 frames in one run (order 0, white noise at the frames' sigma):
//  - max-log BCJR (vector passes) against the viterbi row on the same input,
//    one frame at a time, and against its own scalar twin;
//  - log-map against max-log;
//  - the recording channel's chain (Ds 2.5, EPR4, 15 taps, its Viterbi
//    detector) on the same number of bits, and from it the estimated chain with
//    max-log BCJR in place of the Viterbi detector (the chain's own time, less
//    the Viterbi detector's, plus the BCJR detector's): the goal for that chain
//    is at least 0.25 times the plain one's bits per second.
// Every iteration runs the same number of bits, so time ratios are rate ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "channel/ber/PointRunner.h"
#include "channel/detectors/BcjrDetector.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/InputNoise.h"
#include "channel/noise/Noise.h"

namespace {

constexpr std::size_t kFrameBits = 4096;
constexpr std::size_t kFrames = 64;
constexpr double kSigma = 0.45;

TPartialResponseTarget Epr4() { return NamedTarget("epr4"); }

// kFrames noisy EPR4 frames with their tails, made once.
const std::vector<std::vector<double>>& Frames() {
  static const std::vector<std::vector<double>> frames = [] {
    const TPartialResponseTarget target = Epr4();
    const int memory = target.Memory();
    std::vector<std::vector<double>> made;
    std::vector<std::uint8_t> bits(kFrameBits);
    for (std::uint64_t f = 0; f < kFrames; ++f) {
      RandomBits(2, 0, f, bits);
      std::vector<double> samples(kFrameBits + memory), noise(samples.size());
      StandardNormals(2, 1, f, noise);
      for (std::size_t k = 0; k < samples.size(); ++k) {
        int state = 0;
        for (int i = 1; i <= memory; ++i)
          if (k >= static_cast<std::size_t>(i) && k - i < kFrameBits) state |= bits[k - i] << (i - 1);
        samples[k] = target.BranchLevel(state, k < kFrameBits ? bits[k] : 0) + kSigma * noise[k];
      }
      made.push_back(std::move(samples));
    }
    return made;
  }();
  return frames;
}

void CountBits(benchmark::State& state) {
  state.counters["bits/s"] =
      benchmark::Counter(double(state.iterations()) * double(kFrames * kFrameBits), benchmark::Counter::kIsRate);
}

void BM_Viterbi(benchmark::State& state) {
  const auto detector = BuildDetector("viterbi", {Epr4()});
  std::vector<std::uint8_t> decisions(kFrameBits);
  for (auto _ : state)
    for (const std::vector<double>& samples : Frames()) {
      detector->Detect({samples, decisions});
      benchmark::DoNotOptimize(decisions.data());
    }
  CountBits(state);
}

template <TSoftCombine kCombine, bool kScalarTwin>
void BM_Bcjr(benchmark::State& state) {
  TBcjrDetector detector(Epr4(), {{}, kSigma * kSigma}, kCombine);
  std::vector<std::uint8_t> decisions(kFrameBits);
  std::vector<double> llr(kFrameBits);
  for (auto _ : state)
    for (const std::vector<double>& samples : Frames()) {
      if (kScalarTwin) detector.DetectReference({samples, decisions, llr});
      else detector.Detect({samples, decisions, llr});
      benchmark::DoNotOptimize(llr.data());
    }
  CountBits(state);
}

void BM_DensityChain(benchmark::State& state) {
  TPointSettings settings;
  TEqualizerSettings& recording = settings.recording.emplace();
  recording.channel = ParseRecordingChannel("lorentz:2.5");
  recording.target = Epr4();
  recording.taps = 15;
  settings.snrMilliDb = 22000;
  settings.precoders = {0, 4};
  settings.maxBits = kFrames * kFrameBits;
  for (auto _ : state) benchmark::DoNotOptimize(RunPoint(settings).bitErrors);
  CountBits(state);
}

std::string RunName(const std::string& name) { return name + "/repeats:3"; }

void PrintRates(const RatioReporter& reporter) {
  std::printf("\nMbit/s on one thread (fastest of three):\n");
  for (const char* name : {"BM_Viterbi", "BM_BcjrMaxLog", "BM_BcjrMaxLogScalarTwin", "BM_BcjrLogMap",
                           "BM_BcjrLogMapScalarTwin", "BM_DensityChain"})
    if (const auto nanoseconds = reporter.Fastest(RunName(name)))
      std::printf("  %-28s %8.2f\n", name, double(kFrames * kFrameBits) / *nanoseconds * 1e3);
  const auto chain = reporter.Fastest(RunName("BM_DensityChain"));
  const auto viterbi = reporter.Fastest(RunName("BM_Viterbi"));
  const auto bcjr = reporter.Fastest(RunName("BM_BcjrMaxLog"));
  if (chain && viterbi && bcjr)
    std::printf("  estimated chain with max-log BCJR / plain chain, bits a second: %.3f (goal >= 0.25)\n",
                *chain / (*chain - *viterbi + *bcjr));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<benchmark::internal::Benchmark*> benchmarks = {
      benchmark::RegisterBenchmark("BM_Viterbi", BM_Viterbi),
      benchmark::RegisterBenchmark("BM_BcjrMaxLog", BM_Bcjr<TSoftCombine::MaxLog, false>),
      benchmark::RegisterBenchmark("BM_BcjrMaxLogScalarTwin", BM_Bcjr<TSoftCombine::MaxLog, true>),
      benchmark::RegisterBenchmark("BM_BcjrLogMap", BM_Bcjr<TSoftCombine::LogMap, false>),
      benchmark::RegisterBenchmark("BM_BcjrLogMapScalarTwin", BM_Bcjr<TSoftCombine::LogMap, true>),
      benchmark::RegisterBenchmark("BM_DensityChain", BM_DensityChain)};
  for (auto* registered : benchmarks) WithMinimum(registered)->Unit(benchmark::kMillisecond)->Repetitions(3);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter,
              {{"max-log BCJR / viterbi, time a bit", RunName("BM_BcjrMaxLog"), RunName("BM_Viterbi"), ""},
               {"max-log scalar twin / vector", RunName("BM_BcjrMaxLogScalarTwin"), RunName("BM_BcjrMaxLog"), ""},
               {"log-map / max-log", RunName("BM_BcjrLogMap"), RunName("BM_BcjrMaxLog"), ""},
               {"log-map scalar twin / vector", RunName("BM_BcjrLogMapScalarTwin"), RunName("BM_BcjrLogMap"), ""}});
  PrintRates(reporter);
  benchmark::Shutdown();
  return 0;
}
