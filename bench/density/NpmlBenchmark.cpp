// The noise-predictive detector alone on the recording channel's equalised
// frames (Lorentzian Ds 2.5, EPR4, 15 taps, SNR 22 dB: about where the plain
// detector's BER is 1e-4), against the plain Viterbi detector on the same
// frames in the same run:
//  - the full-state form, order 2 (32 states on the combined target);
//  - the per-survivor form, order 2 (8 states, a prediction along each survivor),
//    one frame at a time and two side by side;
//  - the plain detector one frame at a time, and two side by side as the chain runs it.
// The chain as a whole (goals: full >= 0.35 and survivor >= 0.6 times the plain
// chain's rate) is measured where the chain runs the detector; these say what
// the detector itself costs. Every iteration runs the same number of bits.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/InputNoise.h"
#include "channel/recording/PeakSnr.h"
#include "channel/recording/RecordingFrameMaker.h"

namespace {

constexpr int kFrameBits = 4096, kFrames = 64, kOrder = 2;
constexpr std::uint64_t kBitsPerIteration = std::uint64_t{kFrameBits} * kFrames;

// The frames and the noise at the detector's input, made once.
struct TFrames {
  TDetectorContext context;
  std::vector<std::vector<double>> inputs, before, after;
};

const TFrames& Frames() {
  static const TFrames frames = [] {
    TEqualizerSettings equalizer;
    equalizer.channel = ParseRecordingChannel("lorentz:2.5");
    equalizer.target = NamedTarget("epr4");
    equalizer.taps = 15;
    equalizer.sigma = SigmaForPeakSnrDb(22);
    const TEqualizerDesign design = DesignEqualizer(equalizer);
    TRecordingFrameSettings settings{equalizer.channel, design, equalizer.sigma, 0, kFrameBits, 1, 22000};
    settings.margin = kOrder;  // the quiet medium's samples on either side that the predictor reads
    TRecordingFrameMaker maker(settings);
    TFrames made{{design.target, kOrder, {}, RecordingInputNoise(equalizer, design)}, {}, {}, {}};
    std::vector<std::uint8_t> written(kFrameBits);
    for (std::uint64_t f = 0; f < kFrames; ++f) {
      std::vector<double> z(kFrameBits + maker.Memory() + 2 * kOrder);
      maker.Make(f, written, z);
      made.before.emplace_back(z.begin(), z.begin() + kOrder);
      made.inputs.emplace_back(z.begin() + kOrder, z.end() - kOrder);
      made.after.emplace_back(z.end() - kOrder, z.end());
    }
    return made;
  }();
  return frames;
}

void CountBits(benchmark::State& state) {
  state.counters["bits/s"] =
      benchmark::Counter(double(state.iterations()) * double(kBitsPerIteration), benchmark::Counter::kIsRate);
}

// The detector of `choice`, one frame at a time or side by side.
void DetectFrames(benchmark::State& state, const char* choice, bool sideBySide) {
  const TFrames& frames = Frames();
  const auto detector = BuildDetector(ParseDetectorChoice(choice), frames.context);
  std::vector<std::vector<std::uint8_t>> decisions(kFrames, std::vector<std::uint8_t>(kFrameBits));
  std::vector<TDetectorFrame> all;
  for (int f = 0; f < kFrames; ++f)
    all.push_back({frames.inputs[f], decisions[f], {}, frames.before[f], frames.after[f]});
  for (auto _ : state) {
    if (sideBySide) detector->DetectSideBySide(all);
    else
      for (const TDetectorFrame& frame : all) detector->Detect(frame);
    benchmark::DoNotOptimize(decisions[0].data());
  }
  CountBits(state);
}

struct TCase {
  const char* name;
  const char* choice;
  bool sideBySide;
};
constexpr TCase kCases[] = {{"BM_Detector/viterbi", "viterbi", false},
                            {"BM_Detector/viterbi/side-by-side", "viterbi", true},
                            {"BM_Detector/npml:2:full", "npml:2:full", false},
                            {"BM_Detector/npml:2:survivor", "npml:2:survivor", false},
                            {"BM_Detector/npml:2:survivor/side-by-side", "npml:2:survivor", true}};

std::string RunName(const std::string& name) { return name + "/repeats:3"; }

}  // namespace

int main(int argc, char** argv) {
  for (const TCase& c : kCases)
    WithMinimum(benchmark::RegisterBenchmark(
                    c.name, [c](benchmark::State& state) { DetectFrames(state, c.choice, c.sideBySide); }))
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter,
              {{"npml:2:full / viterbi, time a bit", RunName(kCases[2].name), RunName(kCases[0].name), ""},
               {"npml:2:survivor / viterbi, time a bit", RunName(kCases[3].name), RunName(kCases[0].name), ""},
               {"npml:2:full / viterbi side by side", RunName(kCases[2].name), RunName(kCases[1].name), ""},
               {"npml:2:survivor, both side by side", RunName(kCases[4].name), RunName(kCases[1].name), ""}});
  std::printf("\nMbit/s on one thread (fastest of three):\n");
  for (const TCase& c : kCases)
    if (const auto nanoseconds = reporter.Fastest(RunName(c.name)))
      std::printf("  %-40s %8.1f\n", c.name, double(kBitsPerIteration) / *nanoseconds * 1e3);
  benchmark::Shutdown();
  return 0;
}
