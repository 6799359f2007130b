// The recording channel's whole chain (written bits, read-back, the 15-tap
// equaliser, noise, jitter, the target's Viterbi detector and the counting) on
// one thread, against the ideal channel's chain in the same run (both RunPoint):
//  - Ds 2.5, EPR4 and E2PR4, without jitter: at least 50 Mbit/s and at least
//    0.4 times the ideal chain (time per bit at most 2.5 times);
//  - the same with jitter 0.05: at least 10 Mbit/s;
//  - EPR4 read by the noise-predictive detectors of order 2 and by the soft-output
//    one, against the plain EPR4 chain: the full form (32 states) at least 0.35
//    times, the per-survivor form at least 0.6 times, max-log soft output at
//    least 0.25 times its rate;
//  - a yardstick: a textbook scalar 16-state Viterbi detector alone against the
//    ideal chain as a whole, and against `e2pr4sim ber` on one thread (RunBer, in
//    this process): both at least 6 times the yardstick;
//  - the target detector alone, two frames side by side: E2PR4 (the program's
//    passes, integer levels) against a real-valued 16-state target (the general
//    passes) and EPR4 (8 states).
// Every iteration runs the same number of bits, so time ratios are rate ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "TextbookViterbi.h"
#ifdef E2PR4_BENCH_BER_COMMAND
#include "app/commands/sweeps/BerCommand.h"
#endif
#include "channel/ber/PointRunner.h"
#include "channel/detectors/Detection.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/TargetViterbi.h"
#include "channel/noise/Noise.h"
#include "channel/simulator/ChannelModel.h"

namespace {

constexpr int kFrameBits = 4096;
constexpr std::uint64_t kBitsPerIteration = 256 * kFrameBits;

void CountBits(benchmark::State& state) {
  state.counters["bits/s"] =
      benchmark::Counter(double(state.iterations()) * double(kBitsPerIteration), benchmark::Counter::kIsRate);
}

void BM_IdealChain(benchmark::State& state) {
  TPointSettings settings;
  settings.snrMilliDb = 12000;
  settings.maxBits = kBitsPerIteration;
  for (auto _ : state) benchmark::DoNotOptimize(RunPoint(settings).bitErrors);
  CountBits(state);
}

#ifdef E2PR4_BENCH_BER_COMMAND
// `e2pr4sim ber --threads 1 --snr 12 --bits N`: the command as a whole, its table written to memory.
void BM_BerCommand(benchmark::State& state) {
  BerRequest request;
  request.snr = {12000, 12000, 1000};
  request.bits = kBitsPerIteration;
  request.threads = 1;
  for (auto _ : state) {
    std::ostringstream table, errors;
    if (RunBer(request, TDensityBerRequest{}, table, errors, false) != 0) throw std::runtime_error(errors.str());
    benchmark::DoNotOptimize(table.str().size());
  }
  CountBits(state);
}
#endif

void DensityChain(benchmark::State& state, const char* target, double jitter, const char* detector) {
  TPointSettings settings;
  settings.detector = ParseDetectorChoice(detector);
  TEqualizerSettings& recording = settings.recording.emplace();
  recording.channel = ParseRecordingChannel("lorentz:2.5");
  recording.target = NamedTarget(target);
  recording.taps = 15;
  recording.jitter = jitter;
  settings.snrMilliDb = 22000;
  settings.precoders = {0, 4};
  settings.maxBits = kBitsPerIteration;
  for (auto _ : state) benchmark::DoNotOptimize(RunPoint(settings).bitErrors);
  CountBits(state);
}

// 256 noisy E2PR4 frames of the ideal channel, made once.
std::vector<std::vector<double>> IdealFrames() {
  std::vector<std::vector<double>> frames;
  std::vector<std::uint8_t> user(kFrameBits), precoded(kFrameBits + kTailSamples, 0);
  std::vector<double> noise(kFrameBits + kTailSamples);
  for (std::uint64_t f = 0; f < kBitsPerIteration / kFrameBits; ++f) {
    RandomBits(1, 0, f, user);
    PrecodeBits(user, std::span<std::uint8_t>(precoded.data(), kFrameBits));
    std::vector<double> samples(kFrameBits + kTailSamples);
    TargetSamples(precoded, samples);
    StandardNormals(1, 1, f, noise);
    for (std::size_t k = 0; k < samples.size(); ++k) samples[k] += SigmaForSnrDb(12) * noise[k];
    frames.push_back(std::move(samples));
  }
  return frames;
}

// The textbook detector alone on the same number of bits (a yardstick, so it must detect as the program does).
void BM_TextbookViterbi(benchmark::State& state) {
  const std::vector<std::vector<double>> frames = IdealFrames();
  if (TextbookViterbi(frames[0]) != DetectViterbi(frames[0]))
    throw std::logic_error("the textbook Viterbi detector disagrees with the program's");
  for (auto _ : state)
    for (const std::vector<double>& samples : frames) benchmark::DoNotOptimize(TextbookViterbi(samples)[0]);
  CountBits(state);
}

// The target detector alone on the ideal frames (their values matter little to its speed), two at a time.
void TargetDetectorPairs(benchmark::State& state, const TPartialResponseTarget& target) {
  std::vector<std::vector<double>> frames = IdealFrames();
  for (std::vector<double>& samples : frames) samples.resize(kFrameBits + target.Memory());
  TViterbi detector(TrellisLevels(target));
  std::vector<std::uint8_t> first(kFrameBits), second(kFrameBits);
  for (auto _ : state)
    for (std::size_t f = 0; f + 1 < frames.size(); f += 2) {
      detector.DetectPair(frames[f], frames[f + 1], TTermination::Terminated, first, second);
      benchmark::DoNotOptimize(first.data());
      benchmark::DoNotOptimize(second.data());
    }
  CountBits(state);
}

struct TChain {
  const char* name;
  const char* target;
  double jitter;
  const char* detector = "viterbi";
};
constexpr TChain kChains[] = {{"BM_DensityChain/epr4", "epr4", 0},
                              {"BM_DensityChain/e2pr4", "e2pr4", 0},
                              {"BM_DensityChain/epr4/jitter:0.05", "epr4", 0.05},
                              {"BM_DensityChain/e2pr4/jitter:0.05", "e2pr4", 0.05}};
// The plain EPR4 chain read by other detectors, and the least share of its rate each keeps.
struct TDetectorChain {
  TChain chain;
  const char* goal;  // time a bit against the plain chain's
};
constexpr TDetectorChain kDetectorChains[] = {
    {{"BM_DensityChain/epr4/npml:2:full", "epr4", 0, "npml:2:full"}, "<= 2.857"},
    {{"BM_DensityChain/epr4/npml:2:survivor", "epr4", 0, "npml:2:survivor"}, "<= 1.667"},
    {{"BM_DensityChain/epr4/bcjr", "epr4", 0, "bcjr"}, "<= 4"}};

std::string RunName(const std::string& name) { return name + "/repeats:3"; }

void PrintRates(const RatioReporter& reporter) {
  std::printf("\nMbit/s on one thread (fastest of three):\n");
  std::vector<std::string> names = {"BM_IdealChain", "BM_BerCommand", "BM_TextbookViterbi"};
  for (const TChain& chain : kChains) names.push_back(chain.name);
  for (const TDetectorChain& read : kDetectorChains) names.push_back(read.chain.name);
  for (const char* target : {"e2pr4", "real16", "epr4"})
    names.push_back(std::string("BM_TargetDetectorPairs/") + target);
  for (const std::string& name : names)
    if (const auto nanoseconds = reporter.Fastest(RunName(name)))
      std::printf("  %-40s %8.1f\n", name.c_str(), double(kBitsPerIteration) / *nanoseconds * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<benchmark::internal::Benchmark*> benchmarks = {
      benchmark::RegisterBenchmark("BM_IdealChain", BM_IdealChain),
      benchmark::RegisterBenchmark("BM_TextbookViterbi", BM_TextbookViterbi)};
#ifdef E2PR4_BENCH_BER_COMMAND
  benchmarks.push_back(benchmark::RegisterBenchmark("BM_BerCommand", BM_BerCommand));
#endif
  std::vector<TChain> chains(std::begin(kChains), std::end(kChains));
  for (const TDetectorChain& read : kDetectorChains) chains.push_back(read.chain);
  for (const TChain& chain : chains)
    benchmarks.push_back(benchmark::RegisterBenchmark(chain.name, [chain](benchmark::State& state) {
      DensityChain(state, chain.target, chain.jitter, chain.detector);
    }));
  for (const TPartialResponseTarget& target :
       {NamedTarget("e2pr4"), TPartialResponseTarget{"real16", {1, 0.8, -0.3, -0.5, 0.15}}, NamedTarget("epr4")})
    benchmarks.push_back(
        benchmark::RegisterBenchmark(("BM_TargetDetectorPairs/" + target.name).c_str(),
                                     [target](benchmark::State& state) { TargetDetectorPairs(state, target); }));
  for (auto* registered : benchmarks) WithMinimum(registered)->Unit(benchmark::kMillisecond)->Repetitions(3);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::vector<Ratio> ratios;
  for (const TChain& chain : kChains)
    ratios.push_back({std::string(chain.name + 16) + " / ideal chain, time a bit", RunName(chain.name),
                      RunName("BM_IdealChain"), chain.jitter > 0 ? "" : "<= 2.5"});
  for (const TDetectorChain& read : kDetectorChains)
    ratios.push_back({std::string(read.chain.detector) + " / viterbi, the EPR4 chain, time a bit",
                      RunName(read.chain.name), RunName("BM_DensityChain/epr4"), read.goal});
  ratios.push_back({"real16 / e2pr4, the detector alone", RunName("BM_TargetDetectorPairs/real16"),
                    RunName("BM_TargetDetectorPairs/e2pr4"), ""});
  ratios.push_back(
      {"textbook Viterbi alone / ideal chain", RunName("BM_TextbookViterbi"), RunName("BM_IdealChain"), ">= 6"});
  ratios.push_back(
      {"textbook Viterbi alone / ber on one thread", RunName("BM_TextbookViterbi"), RunName("BM_BerCommand"), ">= 6"});
  PrintRatios(reporter, ratios);
  PrintRates(reporter);
  std::printf("  goals: the density chain >= 50 Mbit/s, with jitter >= 10 Mbit/s\n");
  benchmark::Shutdown();
  return 0;
}
