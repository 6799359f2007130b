// The LDPC decoder on one thread: 802.11n (648, 540), layered normalised
// min-sum (alpha 0.75), 10 iterations, no early stop, on the same 64 noisy
// frames (Eb/N0 4 dB) in one run:
//  - the decoder (the fastest lane kernel this processor runs), and its scalar twin;
//  - a yardstick written here only: the same algorithm in double precision,
//    straightforwardly, one frame at a time. The goal is at least 20 times its rate.
// Every iteration decodes the same frames, so time ratios are rate ratios.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "channel/coding/AwgnPoint.h"
#include "channel/coding/LdpcDecoder.h"
#include "channel/coding/LdpcKernels.h"
#include "channel/coding/QuasiCyclicCodes.h"
#include "channel/coding/SystematicEncoder.h"
#include "channel/noise/Noise.h"

namespace {

constexpr int kFrames = 64;
constexpr double kAlpha = 0.75;
constexpr int kIterations = 10;

const TLdpcCode& Code() {
  // Kept for the whole run, because TPlainMinSum holds a reference into this code's parity-check
  // matrix.
  static const TLdpcCode code = *QuasiCyclicCodeNamed("802.11n:5/6:648");
  return code;
}

// The channel LLRs of kFrames random codewords, made once.
const std::vector<std::vector<double>>& Frames() {
  static const std::vector<std::vector<double>> frames = [] {
    const std::unique_ptr<TSystematicEncoder> encoder = EncoderFor(Code());
    const auto n = static_cast<std::size_t>(Code().h.n);
    const double sigma = AwgnSigma(540.0 / 648.0, 4.0);
    std::vector<std::vector<double>> made;
    std::vector<unsigned char> information(540), word(n);
    std::vector<double> noise(n);
    for (std::uint64_t f = 0; f < kFrames; ++f) {
      RandomBits(5, 0, f, information);
      encoder->Encode(information, word);
      StandardNormals(5, 1, f, noise);
      std::vector<double> llr(n);
      // A 0 bit is sent as +1 and a 1 bit as -1, so a positive LLR favours 0. With sigma 0.5, a
      // noiseless 0 gives 2 * 1 / 0.25 = 8 and a noiseless 1 gives -8.
      for (std::size_t v = 0; v < n; ++v) llr[v] = 2 * ((1.0 - 2.0 * word[v]) + sigma * noise[v]) / (sigma * sigma);
      made.push_back(std::move(llr));
    }
    return made;
  }();
  return frames;
}

// The yardstick: layered normalised min-sum over the rows of H, in double, one frame.
class TPlainMinSum {
 public:
  explicit TPlainMinSum(const TParityCheck& h) : h_(h) {
    // One message per entry of H: messages_[c][e] belongs to column rows[c][e].
    for (const std::vector<int>& row : h.rows) messages_.emplace_back(row.size(), 0.0);
  }

  void Decode(const std::vector<double>& llr, std::vector<double>& posterior) {
    posterior = llr;
    // Clears what the previous frame left; the first pass over each row then subtracts nothing.
    for (std::vector<double>& row : messages_) std::fill(row.begin(), row.end(), 0.0);
    for (int iteration = 0; iteration < kIterations; ++iteration)
      for (std::size_t c = 0; c < h_.rows.size(); ++c) {
        const std::vector<int>& row = h_.rows[c];
        std::vector<double>& r = messages_[c];
        incoming_.resize(row.size());
        double min1 = INFINITY, min2 = INFINITY;
        std::size_t at = 0;
        bool negative = false;
        for (std::size_t e = 0; e < row.size(); ++e) {
          // Takes out what this row added in the last iteration, so that a check does not hear its
          // own message back.
          incoming_[e] = posterior[static_cast<std::size_t>(row[e])] - r[e];
          const double magnitude = std::fabs(incoming_[e]);
          negative ^= incoming_[e] < 0;
          // Keeps the two smallest magnitudes and the place of the smallest: 3, -1, 2 ends with
          // min1 = 1, min2 = 2, at = 1. A tie for the smallest fills min2 with the same value. A
          // row needs at least two entries, as with one min2 stays infinite.
          if (magnitude < min1) {
            min2 = min1, min1 = magnitude, at = e;
          } else if (magnitude < min2) {
            min2 = magnitude;
          }
        }
        for (std::size_t e = 0; e < row.size(); ++e) {
          // Each edge gets the smallest magnitude among the other edges, so only the smallest
          // itself takes min2.
          const double magnitude = kAlpha * (e == at ? min2 : min1);
          // Comparing the row's overall sign with the edge's own leaves the sign of the others: 3,
          // -1, 2 sends back -0.75, 1.5, -0.75.
          r[e] = (negative != (incoming_[e] < 0)) ? -magnitude : magnitude;
          // Written back at once, so the next row already works with the new values; this makes
          // the schedule layered. The example's posteriors become 2.25, 0.5 and 1.25.
          posterior[static_cast<std::size_t>(row[e])] = incoming_[e] + r[e];
        }
      }
  }

 private:
  const TParityCheck& h_;
  std::vector<std::vector<double>> messages_;
  std::vector<double> incoming_;
};

void CountFrames(benchmark::State& state) {
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

template <bool kScalarTwin>
void BM_Decoder(benchmark::State& state) {
  // These settings must match what TPlainMinSum does, or the ratio would compare different work.
  TDecoderSettings settings;
  settings.rule = TCheckRule::NormalisedMinSum;
  settings.alpha = static_cast<float>(kAlpha);
  settings.schedule = TSchedule::Layered;
  settings.iterations = kIterations;
  TLdpcDecoder decoder(Code().h, settings, kScalarTwin ? kernels::kLdpcDecodeLanes[0].scalarTwin : nullptr);
  std::vector<std::vector<double>> posterior(kFrames, std::vector<double>(648));
  std::vector<TDecodeFrame> frames;
  for (int f = 0; f < kFrames; ++f)
    frames.push_back({Frames()[static_cast<std::size_t>(f)], posterior[static_cast<std::size_t>(f)], {}});
  for (auto _ : state) {
    decoder.Decode(frames);
    benchmark::DoNotOptimize(posterior.front().data());
  }
  CountFrames(state);
}

void BM_PlainMinSum(benchmark::State& state) {
  TPlainMinSum decoder(Code().h);
  std::vector<double> posterior;
  for (auto _ : state)
    for (const std::vector<double>& llr : Frames()) {
      decoder.Decode(llr, posterior);
      benchmark::DoNotOptimize(posterior.data());
    }
  CountFrames(state);
}

// The library appends this suffix to the name of a benchmark with Repetitions(3). Change both
// together, or the lookups find nothing and the summary lines disappear.
std::string RunName(const std::string& name) { return name + "/repeats:3"; }

void PrintRates(const RatioReporter& reporter) {
  std::printf("\nframes/s on one thread, 10 iterations (fastest of three):\n");
  // One iteration decodes all 64 frames. At 1 ms (1e6 ns) that is 64 / 1e6 * 1e9 = 64000 frames/s
  // and 64 * 540 / 1e6 * 1e3 = 34.56 Mbit/s.
  for (const char* name : {"BM_Decoder", "BM_DecoderScalarTwin", "BM_PlainMinSum"})
    if (const auto nanoseconds = reporter.Fastest(RunName(name)))
      std::printf("  %-22s %12.0f  (%.1f Mbit/s of information)\n", name, kFrames / *nanoseconds * 1e9,
                  kFrames * 540.0 / *nanoseconds * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<benchmark::internal::Benchmark*> benchmarks = {
      benchmark::RegisterBenchmark("BM_Decoder", BM_Decoder<false>),
      benchmark::RegisterBenchmark("BM_DecoderScalarTwin", BM_Decoder<true>),
      benchmark::RegisterBenchmark("BM_PlainMinSum", BM_PlainMinSum)};
  for (auto* registered : benchmarks) WithMinimum(registered)->Unit(benchmark::kMillisecond)->Repetitions(3);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Time over time, with the slower candidate on top, so the result reads as the decoder's
  // speed-up.
  PrintRatios(reporter, {{"plain double min-sum / decoder, time a frame", RunName("BM_PlainMinSum"),
                          RunName("BM_Decoder"), ">= 20"},
                         {"scalar twin / decoder", RunName("BM_DecoderScalarTwin"), RunName("BM_Decoder"), ""}});
  PrintRates(reporter);
  benchmark::Shutdown();
  return 0;
}
