// Detection, noise included, measured in one run:
//  - a 4096-bit terminated frame (random bits, precoder, target, Philox noise at
//    12 dB, Viterbi) with the vector detector against the scalar twin on one core,
//    alone and two frames side by side as a BER point runs them (goal: at least
//    5 times the bits per second);
//  - a BER point on two threads against one (goal: at least 1.8 times);
//  - the peak resident memory of points of 10^6 ... 10^8 bits (flat in the bits).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "channel/ber/PointRunner.h"
#include "channel/detectors/Detection.h"
#include "channel/noise/Noise.h"
#include "channel/simulator/ChannelModel.h"

namespace {

constexpr int kFrameBits = 4096;

// One frame's buffers and the steps before detection.
struct TFrame {
  std::vector<std::uint8_t> user = std::vector<std::uint8_t>(kFrameBits);
  std::vector<std::uint8_t> precoded = std::vector<std::uint8_t>(kFrameBits + kTailSamples, 0);
  std::vector<double> samples = std::vector<double>(kFrameBits + kTailSamples);
  std::vector<double> noise = std::vector<double>(kFrameBits + kTailSamples);

  void Make(std::uint64_t index, double sigma) {
    RandomBits(1, 0, index, user);
    PrecodeBits(user, std::span<std::uint8_t>(precoded.data(), kFrameBits));
    TargetSamples(precoded, samples);
    StandardNormals(1, 1, index, noise);
    for (std::size_t k = 0; k < samples.size(); ++k) samples[k] += sigma * noise[k];
  }
};

template <class Detect>
void DetectFrames(benchmark::State& state, Detect detect) {
  TFrame frame;
  const double sigma = SigmaForSnrDb(12);
  std::uint64_t index = 0;
  for (auto _ : state) {
    frame.Make(index++, sigma);
    benchmark::DoNotOptimize(detect(frame.samples));
  }
  state.counters["bits/s"] = benchmark::Counter(double(state.iterations()) * kFrameBits, benchmark::Counter::kIsRate);
}

void BM_FrameVector(benchmark::State& state) {
  TViterbi detector;
  std::vector<std::uint8_t> detected(kFrameBits);
  DetectFrames(state, [&](std::span<const double> samples) {
    detector.Detect(samples, TTermination::Terminated, detected);
    return detected[0];
  });
}

// Two frames an iteration, as a BER point runs them.
template <class DetectPair>
void DetectFramePairs(benchmark::State& state, DetectPair detectPair) {
  TFrame first, second;
  const double sigma = SigmaForSnrDb(12);
  std::uint64_t index = 0;
  for (auto _ : state) {
    first.Make(index++, sigma);
    second.Make(index++, sigma);
    detectPair(first.samples, second.samples);
  }
  state.counters["bits/s"] =
      benchmark::Counter(double(state.iterations()) * 2 * kFrameBits, benchmark::Counter::kIsRate);
}

// The vector detector runs the two side by side.
void BM_PairVector(benchmark::State& state) {
  TViterbi detector;
  std::vector<std::uint8_t> firstDetected(kFrameBits), secondDetected(kFrameBits);
  DetectFramePairs(state, [&](std::span<const double> first, std::span<const double> second) {
    detector.DetectPair(first, second, TTermination::Terminated, firstDetected, secondDetected);
    benchmark::DoNotOptimize(firstDetected.data());
    benchmark::DoNotOptimize(secondDetected.data());
  });
}

void BM_PairScalarTwin(benchmark::State& state) {
  DetectFramePairs(state, [](std::span<const double> first, std::span<const double> second) {
    benchmark::DoNotOptimize(DetectViterbiReference(first)[0] + DetectViterbiReference(second)[0]);
  });
}

void BM_FrameScalarTwin(benchmark::State& state) {
  DetectFrames(state, [](std::span<const double> samples) { return DetectViterbiReference(samples)[0]; });
}

void BM_FrameNoiseOnly(benchmark::State& state) {
  DetectFrames(state, [](std::span<const double> samples) { return samples[0]; });
}

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// A whole BER point (both detectors, counting) on state.range(0) threads, in wall-clock time.
void BM_BerPointThreads(benchmark::State& state) {
  TPointSettings settings;
  settings.snrMilliDb = 12000;
  settings.maxBits = 1 << 24;
  settings.threads = static_cast<int>(state.range(0));
  std::uint64_t bits = 0;
  const double processorBefore = ProcessorSeconds();
  for (auto _ : state) bits += RunPoint(settings).bits;
  state.counters["bits/s"] = benchmark::Counter(double(bits), benchmark::Counter::kIsRate);
  // Processor time of all threads per bit: on a busy machine, where wall-clock time says little,
  // it shows what the second thread costs in overhead.
  state.counters["cpu_ns/bit"] = (ProcessorSeconds() - processorBefore) * 1e9 / double(bits);
}

long PeakResidentKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The peak resident memory after points of growing size, each after the smaller ones.
void BM_BerPointPeakMemory(benchmark::State& state) {
  TPointSettings settings;
  settings.snrMilliDb = 8000;
  settings.maxBits = static_cast<std::uint64_t>(state.range(0));
  settings.threads = 2;
  for (auto _ : state) RunPoint(settings);
  state.counters["peak_rss_kib"] = static_cast<double>(PeakResidentKib());
}

// The ratio reporter, also keeping the median wall-clock times: a point on two
// threads is compared with one thread by the time it takes, not by processor time.
class TWallClockReporter : public RatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    RatioReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[run.run_name.str()] = run.GetAdjustedRealTime();
  }
  void PrintWallClockRatio(const char* label, const std::string& numerator, const std::string& denominator,
                           const char* goal) const {
    const auto n = medians_.find(numerator), d = medians_.find(denominator);
    if (n == medians_.end() || d == medians_.end()) return;
    std::printf("  %-50s %7.2f   goal %s\n", label, n->second / d->second, goal);
  }

 private:
  std::map<std::string, double> medians_;
};

template <class Function>
benchmark::internal::Benchmark* Register(const char* name, Function function) {
  return WithMinimum(benchmark::RegisterBenchmark(name, function));
}

}  // namespace

int main(int argc, char** argv) {
  for (auto* frames : {Register("BM_FrameScalarTwin", BM_FrameScalarTwin), Register("BM_FrameVector", BM_FrameVector),
                       Register("BM_PairScalarTwin", BM_PairScalarTwin), Register("BM_PairVector", BM_PairVector),
                       Register("BM_FrameNoiseOnly", BM_FrameNoiseOnly)})
    frames->Unit(benchmark::kMicrosecond)->Repetitions(5);
  Register("BM_BerPointThreads", BM_BerPointThreads)
      ->Arg(1)
      ->Arg(2)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(5);
  Register("BM_BerPointPeakMemory", BM_BerPointPeakMemory)
      ->Arg(1'000'000)
      ->Arg(10'000'000)
      ->Arg(100'000'000)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  TWallClockReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter, {{"scalar twin / vector, one 4096-bit frame with noise", "BM_FrameScalarTwin/repeats:5",
                          "BM_FrameVector/repeats:5", ""},
                         {"scalar twin / vector, two frames side by side", "BM_PairScalarTwin/repeats:5",
                          "BM_PairVector/repeats:5", ">= 5"},
                         {"noise and encoding alone / one whole frame", "BM_FrameNoiseOnly/repeats:5",
                          "BM_FrameVector/repeats:5", ""}});
  std::printf("Ratio of median wall-clock times in this run:\n");
  reporter.PrintWallClockRatio("a BER point, one thread / two threads",
                               "BM_BerPointThreads/1/iterations:1/repeats:5/real_time",
                               "BM_BerPointThreads/2/iterations:1/repeats:5/real_time", ">= 1.8");
  benchmark::Shutdown();
  return 0;
}
