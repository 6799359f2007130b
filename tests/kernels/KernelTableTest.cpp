#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "channel/detectors/BcjrDetector.h"
#include "channel/detectors/TargetViterbi.h"
#include "channel/kernels/Kernels.h"
#include "channel/noise/Noise.h"
#include "channel/prediction/NoisePredictor.h"
#include "testkit/TyingSamples.h"

namespace {

using kernels::TKernel;

// ---- Inputs ----

std::vector<double> Normals(std::size_t count, std::uint64_t index) {
  std::vector<double> values(count);
  StandardNormals(5, 6, index, values);
  return values;
}

// A random path through the trellis of `levels` (the plain trellis's or the
// noise-predictive full-state one's), its noiseless samples and noise of sigma.
template <typename TLevels>
std::vector<double> NoisyPath(const TLevels& levels, std::size_t length, double sigma, std::uint64_t index) {
  std::vector<std::uint8_t> bits(length);
  RandomBits(3, 7, index, bits);
  const std::vector<double> noise = Normals(length, index);
  const int half = 1 << (levels.memory - 1);
  std::vector<double> samples(length);
  int state = 0;
  for (std::size_t k = 0; k < length; ++k) {
    const int next = bits[k] + 2 * (state % half);
    samples[k] = levels.level[state / half][next] + sigma * noise[k];
    state = next;
  }
  return samples;
}

// Frames for the forward passes: the ends (1 and 7 samples), either side of the
// renormalisation period, long ones renormalised many times, clean to very noisy, and ties.
std::vector<std::vector<double>> ForwardFrames(const trellis::TTargetLevels& levels) {
  std::vector<std::vector<double>> frames;
  std::uint64_t index = 0;
  for (std::size_t length : {1u, 5u, 7u, 100u, 1023u, 1024u, 1025u, 4096u, 5000u, 300000u})
    for (double sigma : {0.05, 0.4, 0.8, 2.0}) frames.push_back(NoisyPath(levels, length, sigma, ++index));
  for (std::size_t length : {7u, 3000u}) frames.push_back(TyingSamples(length, ++index));
  return frames;
}

// The E2PR4 levels, and every named target's and two real-valued ones' with no level twice.
std::vector<trellis::TTargetLevels> AllLevels() {
  std::vector<trellis::TTargetLevels> all;
  for (const char* name : {"dicode", "pr4", "pr2", "epr4", "pr1221", "e2pr4"})
    all.push_back(TrellisLevels(NamedTarget(name)));
  all.push_back(TrellisLevels({"real3", {1, 0.8, -0.3, -0.5}}));
  all.push_back(TrellisLevels({"real4", {1, 0.8, -0.3, -0.5, 0.15}}));
  return all;
}

// ---- Comparisons ----

// The first position where two sequences of doubles differ in any bit, or -1.
long FirstDifference(std::span<const double> a, std::span<const double> b) {
  if (a.size() != b.size()) return 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return static_cast<long>(i);
  return -1;
}

struct TPassOutput {
  std::vector<std::uint16_t> decisions;
  double metrics[kTrellisStates];
};

void CompareForward(const TKernel<trellis::TForward>& row, const std::vector<trellis::TTargetLevels>& allLevels) {
  for (const trellis::TTargetLevels& levels : allLevels)
    for (const std::vector<double>& frame : ForwardFrames(levels)) {
      TPassOutput vector{std::vector<std::uint16_t>(frame.size()), {}}, twin = vector;
      row.function(levels, frame, vector.decisions.data(), vector.metrics);
      row.scalarTwin(levels, frame, twin.decisions.data(), twin.metrics);
      ASSERT_EQ(vector.decisions, twin.decisions) << "memory " << levels.memory << ", length " << frame.size();
      ASSERT_EQ(FirstDifference(vector.metrics, twin.metrics), -1)
          << "memory " << levels.memory << ", length " << frame.size();
    }
}

// kFrames frames of one length side by side: a noisy one, ties, then noisier ones.
void CompareForwardFrames(const TKernel<trellis::TForwardFrames>& row, int frames,
                          const std::vector<trellis::TTargetLevels>& allLevels) {
  for (const trellis::TTargetLevels& levels : allLevels)
    for (std::size_t length : {1u, 33u, 1025u, 4096u, 70000u}) {
      std::vector<std::vector<double>> samples;
      for (int f = 0; f < frames; ++f)
        samples.push_back(f == 1 ? TyingSamples(length, length) : NoisyPath(levels, length, 0.5 + 0.3 * f, f));
      std::vector<std::span<const double>> spans(samples.begin(), samples.end());
      std::vector<TPassOutput> vector(frames, {std::vector<std::uint16_t>(length), {}}), twin = vector;
      std::vector<std::uint16_t*> vectorDecisions, twinDecisions;
      std::vector<double*> vectorMetrics, twinMetrics;
      for (int f = 0; f < frames; ++f) {
        vectorDecisions.push_back(vector[f].decisions.data());
        twinDecisions.push_back(twin[f].decisions.data());
        vectorMetrics.push_back(vector[f].metrics);
        twinMetrics.push_back(twin[f].metrics);
      }
      row.function(levels, spans.data(), vectorDecisions.data(), vectorMetrics.data());
      row.scalarTwin(levels, spans.data(), twinDecisions.data(), twinMetrics.data());
      for (int f = 0; f < frames; ++f) {
        ASSERT_EQ(vector[f].decisions, twin[f].decisions)
            << "memory " << levels.memory << ", length " << length << ", frame " << f;
        ASSERT_EQ(FirstDifference(vector[f].metrics, twin[f].metrics), -1)
            << "memory " << levels.memory << ", length " << length << ", frame " << f;
      }
    }
}

// Noise predictors of orders 0 ... 8 with coefficients of either sign, none a round number.
std::vector<std::vector<double>> PredictorCoefficients() {
  std::vector<std::vector<double>> all;
  for (int order = 0; order <= kMaxPredictorOrder; ++order) {
    std::vector<double> p;
    for (int i = 1; i <= order; ++i) p.push_back((i % 2 ? 0.61 : -0.37) / i);
    all.push_back(p);
  }
  return all;
}

// The full-state trellis of every named target and a real-valued one with every
// predictor that keeps it within 64 states, on noisy paths and ties, about the renormalisation period.
void CompareNpmlFull(const TKernel<npml::TFullForward>& row) {
  std::vector<TPartialResponseTarget> targets;
  for (const char* name : {"dicode", "pr4", "epr4", "e2pr4"}) targets.push_back(NamedTarget(name));
  targets.push_back({"real3", {1, 0.8, -0.3, -0.5}});
  std::uint64_t index = 0;
  for (const TPartialResponseTarget& target : targets)
    for (const std::vector<double>& p : PredictorCoefficients()) {
      if (target.Memory() + static_cast<int>(p.size()) > npml::kMaxFullMemory) continue;
      const npml::TFullLevels levels = npml::FullLevels(CombinedTarget(target, p));
      for (std::size_t length : {1u, 7u, 1023u, 1024u, 1025u, 5000u})
        for (int frame = 0; frame < 3; ++frame) {
          const std::vector<double> samples =
              frame == 2 ? TyingSamples(length, ++index) : NoisyPath(levels, length, 0.3 + 0.9 * frame, ++index);
          std::vector<std::uint64_t> vectorDecisions(length), twinDecisions(length);
          double vectorMetrics[npml::kMaxFullStates], twinMetrics[npml::kMaxFullStates];
          row.function(levels, samples, vectorDecisions.data(), vectorMetrics);
          row.scalarTwin(levels, samples, twinDecisions.data(), twinMetrics);
          const std::string label = target.name + ", order " + std::to_string(p.size()) + ", length " +
                                    std::to_string(length) + ", frame " + std::to_string(frame);
          ASSERT_EQ(vectorDecisions, twinDecisions) << label;
          ASSERT_EQ(FirstDifference(vectorMetrics, twinMetrics), -1) << label;
        }
    }
}

// The per-survivor trellis of every target's levels with every predictor order,
// its known zeros at the start, inside and at the end of a frame or nowhere.
void CompareNpmlSurvivor(const TKernel<npml::TSurvivorForward>& row, const std::vector<trellis::TTargetLevels>& all) {
  std::uint64_t index = 0;
  for (const trellis::TTargetLevels& levels : all)
    for (const std::vector<double>& p : PredictorCoefficients()) {
      npml::TSurvivorTrellis trellis{levels, static_cast<int>(p.size())};
      std::copy(p.begin(), p.end(), trellis.coefficients);
      for (std::size_t steps : {1u, 9u, 1023u, 1030u, 5000u})
        for (int frame = 0; frame < 2; ++frame) {
          const std::size_t length = steps + p.size();
          const std::vector<double> z =
              frame == 1 ? TyingSamples(length, ++index) : NoisyPath(levels, length, 0.6, ++index);
          const std::size_t tail = std::min(steps, static_cast<std::size_t>(levels.memory) + p.size());
          for (std::size_t knownZerosFrom : {std::size_t{0}, steps / 2, steps - tail, std::size_t(-1)}) {
            std::vector<std::uint16_t> vectorDecisions(steps), twinDecisions(steps);
            double vectorMetrics[kTrellisStates], twinMetrics[kTrellisStates];
            row.function(trellis, z, knownZerosFrom, vectorDecisions.data(), vectorMetrics);
            row.scalarTwin(trellis, z, knownZerosFrom, twinDecisions.data(), twinMetrics);
            const std::string label = "memory " + std::to_string(levels.memory) + ", order " +
                                      std::to_string(p.size()) + ", " + std::to_string(steps) + " steps, frame " +
                                      std::to_string(frame) + ", zeros from " + std::to_string(knownZerosFrom);
            ASSERT_EQ(vectorDecisions, twinDecisions) << label;
            ASSERT_EQ(FirstDifference(vectorMetrics, twinMetrics), -1) << label;
          }
        }
    }
}

// Two frames of the per-survivor trellis side by side: a noisy one and ties, their known zeros in different places.
void CompareNpmlSurvivorPair(const TKernel<npml::TSurvivorForwardFrames>& row,
                             const std::vector<trellis::TTargetLevels>& all) {
  std::uint64_t index = 0;
  for (const trellis::TTargetLevels& levels : all)
    for (const std::vector<double>& p : PredictorCoefficients()) {
      npml::TSurvivorTrellis trellis{levels, static_cast<int>(p.size())};
      std::copy(p.begin(), p.end(), trellis.coefficients);
      for (std::size_t steps : {1u, 33u, 1025u, 4100u}) {
        const std::size_t length = steps + p.size();
        const std::vector<double> z[2] = {NoisyPath(levels, length, 0.7, ++index), TyingSamples(length, ++index)};
        const std::span<const double> spans[2] = {z[0], z[1]};
        const std::size_t tail = std::min(steps, static_cast<std::size_t>(levels.memory) + p.size());
        const std::size_t knownZerosFrom[2] = {steps - tail, steps / 3};
        std::vector<std::uint16_t> vector[2] = {std::vector<std::uint16_t>(steps), std::vector<std::uint16_t>(steps)};
        std::vector<std::uint16_t> twin[2] = {vector[0], vector[1]};
        double vectorMetrics[2][kTrellisStates], twinMetrics[2][kTrellisStates];
        std::uint16_t* const vectorDecisions[2] = {vector[0].data(), vector[1].data()};
        std::uint16_t* const twinDecisions[2] = {twin[0].data(), twin[1].data()};
        double* const vectorMetricRows[2] = {vectorMetrics[0], vectorMetrics[1]};
        double* const twinMetricRows[2] = {twinMetrics[0], twinMetrics[1]};
        row.function(trellis, spans, knownZerosFrom, vectorDecisions, vectorMetricRows);
        row.scalarTwin(trellis, spans, knownZerosFrom, twinDecisions, twinMetricRows);
        for (int f = 0; f < 2; ++f) {
          const std::string label = "memory " + std::to_string(levels.memory) + ", order " + std::to_string(p.size()) +
                                    ", " + std::to_string(steps) + " steps, frame " + std::to_string(f);
          ASSERT_EQ(vector[f], twin[f]) << label;
          ASSERT_EQ(FirstDifference(vectorMetrics[f], twinMetrics[f]), -1) << label;
        }
      }
    }
}

// A random path through a soft-output trellis: its levels plus noise.
std::vector<double> SoftPath(const bcjr::TTrellis& trellis, std::size_t length, std::uint64_t index) {
  std::vector<std::uint8_t> bits(length);
  RandomBits(3, 8, index, bits);
  const std::vector<double> noise = Normals(length, index);
  const int half = trellis.States() / 2;
  std::vector<double> samples(length);
  int state = 0;
  for (std::size_t k = 0; k < length; ++k) {
    const int next = bits[k] + 2 * (state % half);
    samples[k] = trellis.into[state / half][next] + 0.6 * noise[k];
    state = next;
  }
  return samples;
}

// Every trellis of 2 ... 64 states (memories 1 ... 6, real-valued levels) on
// noisy frames, ties, a-priori values and none, terminated or not, with the
// LLRs and every forward metric compared.
void CompareSoftPass(const TKernel<bcjr::TSoftPass>& row) {
  std::uint64_t index = 100;
  for (const std::vector<double>& g : {std::vector<double>{1, -1},
                                       {1, 0, -1},
                                       {1, 1, -1, -1},
                                       {1, 2, 0, -2, -1},
                                       {1, 1.7, -0.2, -1.4, -0.6, 0.3},
                                       {1, 0.8, -0.3, -0.5, 0.15, -0.1, 0.05}}) {
    const bcjr::TTrellis trellis = BcjrTrellisOf({"test", g});
    const int states = trellis.States();
    for (std::size_t length : {1u, 2u, 9u, 100u, 4099u})
      for (bool terminated : {true, false})
        for (bool apriori : {false, true}) {
          const std::vector<double> input =
              length == 100 ? TyingSamples(length, ++index) : SoftPath(trellis, length, ++index);
          std::vector<double> prior = apriori ? Normals(length, index + 7) : std::vector<double>{};
          const std::size_t dataBits =
              terminated && length > 1 ? length - std::min<std::size_t>(length - 1, trellis.memory) : length;
          if (apriori) prior.resize(dataBits);
          const bcjr::TFrame frame{input, prior, dataBits, terminated, -0.5 / 0.36};
          std::vector<double> vectorAlpha((length + 1) * states), twinAlpha = vectorAlpha;
          std::vector<double> vectorLlr(dataBits), twinLlr(dataBits);
          row.function(trellis, frame, vectorAlpha.data(), vectorLlr);
          row.scalarTwin(trellis, frame, twinAlpha.data(), twinLlr);
          const std::string where = "memory " + std::to_string(trellis.memory) + ", length " + std::to_string(length) +
                                    (terminated ? ", terminated" : "") + (apriori ? ", a-priori" : "");
          ASSERT_EQ(FirstDifference(vectorAlpha, twinAlpha), -1) << where;
          ASSERT_EQ(FirstDifference(vectorLlr, twinLlr), -1) << where;
        }
  }
}

// Lengths about the vector pass's 16-step groups, with and without a tail to skip, from every end state.
void CompareTraceBackPair(const TKernel<trellis::TTraceBackPair>& row) {
  const trellis::TTargetLevels levels = trellis::E2pr4Levels();
  for (std::size_t tail : {0u, 4u})
    for (std::size_t length : {1u, 15u, 16u, 17u, 32u, 33u, 4096u, 70001u}) {
      const std::size_t steps = length + tail;
      std::vector<std::uint16_t> firstDecisions(steps), secondDecisions(steps);
      double metrics[kTrellisStates];
      trellis::ForwardScalar(levels, NoisyPath(levels, steps, 1.0, 41), firstDecisions.data(), metrics);
      trellis::ForwardScalar(levels, NoisyPath(levels, steps, 1.3, 42), secondDecisions.data(), metrics);
      const std::uint16_t* const decisions[2] = {firstDecisions.data(), secondDecisions.data()};
      for (int endState = 0; endState < kTrellisStates; ++endState) {
        const int endStates[2] = {endState, kTrellisStates - 1 - endState};
        std::vector<std::uint8_t> vectorFirst(length), vectorSecond(length), twinFirst(length), twinSecond(length);
        row.function(decisions, steps, endStates, vectorFirst, vectorSecond);
        row.scalarTwin(decisions, steps, endStates, twinFirst, twinSecond);
        ASSERT_EQ(vectorFirst, twinFirst) << "length " << length << ", tail " << tail << ", end state " << endState;
        ASSERT_EQ(vectorSecond, twinSecond) << "length " << length << ", tail " << tail << ", end state " << endState;
      }
    }
}

// Many whole chunks, lengths that end inside a chunk and inside a block, at several seeds,
// streams and indices (high halves too).
void CompareChunkNormals(const TKernel<noise::TChunkNormalsBuild>& row) {
  constexpr std::size_t kChunk = noise::kBlocksPerChunk * 4;
  const std::size_t lengths[] = {1, 3, 4, 5, kChunk - 1, kChunk, kChunk + 1, 37 * kChunk + 4 * 17 + 3, 300 * kChunk};
  struct TAddress {
    std::uint64_t seed;
    std::uint32_t stream;
    std::uint64_t index;
  };
  const TAddress addresses[] = {
      {1, 0, 0}, {42, 1, 7}, {0x0123456789ABCDEFull, 0xFFFF'FFFFu, 0x0000000500000009ull}, {~0ull, 12345, ~0ull}};
  for (const TAddress& a : addresses)
    for (std::size_t length : lengths) {
      std::vector<double> vector(length), twin(length);
      noise::StandardNormalsWith(row.function, a.seed, a.stream, a.index, vector);
      noise::StandardNormalsWith(row.scalarTwin, a.seed, a.stream, a.index, twin);
      ASSERT_EQ(FirstDifference(vector, twin), -1)
          << "seed " << a.seed << ", stream " << a.stream << ", index " << a.index << ", length " << length;
    }
}

// Widths of one and of many vectors, and one not a multiple of the vector.
void CompareAddRow(const TKernel<recording_kernels::TAddRow>& row) {
  for (int width : {8, 13, 152, 160}) {
    const std::vector<double> added = Normals(width, width);
    std::vector<double> vector = Normals(width, width + 1), twin = vector;
    row.function(vector.data(), added.data(), width);
    row.scalarTwin(twin.data(), added.data(), width);
    ASSERT_EQ(FirstDifference(vector, twin), -1) << "width " << width;
  }
}

void CompareFilter(const TKernel<recording_kernels::TFilter>& row) {
  for (std::size_t taps : {1u, 15u, 63u})
    for (std::size_t count : {1u, 13u, 4100u}) {
      const std::vector<double> weights = Normals(taps, count), in = Normals(count + taps - 1, count + 1);
      std::vector<double> vector = Normals(count, count + 2), twin = vector;
      row.function(weights, in.data(), vector.data(), count);
      row.scalarTwin(weights, in.data(), twin.data(), count);
      ASSERT_EQ(FirstDifference(vector, twin), -1) << taps << " taps, count " << count;
    }
}

void CompareAddLorentzShift(const TKernel<recording_kernels::TAddLorentzShift>& row) {
  for (double sign : {-1.0, 1.0})
    for (int count : {1, 9, 129}) {
      const std::vector<double> base = Normals(count, count + 3);
      std::vector<double> vector = Normals(count, count + 4), twin = vector;
      row.function(sign, -64.137, 0.8, base.data(), vector.data(), count);
      row.scalarTwin(sign, -64.137, 0.8, base.data(), twin.data(), count);
      ASSERT_EQ(FirstDifference(vector, twin), -1) << "sign " << sign << ", count " << count;
    }
}

// Detected noisy frames of lengths about the 64-bit words, and samples on and about every threshold.
void CompareCountFrameErrors(const TKernel<frame_errors::TCount>& row) {
  std::uint64_t index = 0;
  for (std::size_t length : {1u, 3u, 4u, 5u, 63u, 64u, 65u, 127u, 128u, 129u, 4096u, 10001u})
    for (double sigma : {0.3, 0.7, 1.2, 3.0}) {
      std::vector<std::uint8_t> userBits(length), precoded(length);
      RandomBits(8, 1, ++index, userBits);
      PrecodeBits(userBits, precoded);
      std::vector<double> samples(length + kTailSamples);
      std::vector<std::uint8_t> tailed(precoded);
      tailed.resize(samples.size(), 0);
      TargetSamples(tailed, samples);
      const std::vector<double> noise = Normals(samples.size(), index);
      for (std::size_t k = 0; k < samples.size(); ++k) samples[k] += sigma * noise[k];
      const std::vector<std::uint8_t> detected = DetectViterbiReference(samples);
      const TFrameBits frame{userBits, precoded, detected, {samples.data(), length}};
      ASSERT_EQ(row.function(frame), row.scalarTwin(frame)) << "length " << length << ", sigma " << sigma;
    }
  std::vector<double> samples;
  for (double edge : {-3.5, -2.5, -1.5, -0.5, 0.5, 1.5, 2.5, 3.49, 3.5})
    for (double step : {-1e-12, 0.0, 1e-12}) samples.push_back(edge + step);
  samples.insert(samples.end(), {-9.0, 9.0, 0.0, -0.0});
  for (std::uint8_t user : {0, 1}) {
    const std::vector<std::uint8_t> userBits(samples.size(), user), bits(samples.size(), 0);
    const TFrameBits frame{userBits, bits, bits, samples};
    ASSERT_EQ(row.function(frame), row.scalarTwin(frame)) << "user bits " << int(user);
  }
}

// ---- The rows ----

// A row of any table and the comparison of its function with its twin.
struct TRowCase {
  std::string name;
  kernels::TInstructionSet instructionSet;
  std::function<void()> compare;
  friend void PrintTo(const TRowCase& row, std::ostream* out) { *out << row.name; }
};

template <typename TFunction, std::size_t kRows, typename TCompare>
void AddRows(std::vector<TRowCase>& rows, const TKernel<TFunction> (&table)[kRows], TCompare compare) {
  for (const TKernel<TFunction>& row : table)
    rows.push_back({row.name, row.instructionSet, [&row, compare] { compare(row); }});
}

std::vector<TRowCase> EveryRow() {
  const std::vector<trellis::TTargetLevels> e2pr4 = {trellis::E2pr4Levels()}, any = AllLevels();
  std::vector<TRowCase> rows;
  AddRows(rows, kernels::kE2pr4Forward, [e2pr4](const auto& row) { CompareForward(row, e2pr4); });
  AddRows(rows, kernels::kE2pr4ForwardPair, [e2pr4](const auto& row) { CompareForwardFrames(row, 2, e2pr4); });
  AddRows(rows, kernels::kE2pr4ForwardQuad, [e2pr4](const auto& row) { CompareForwardFrames(row, 4, e2pr4); });
  AddRows(rows, kernels::kTargetForward, [any](const auto& row) { CompareForward(row, any); });
  AddRows(rows, kernels::kTargetForwardPair, [any](const auto& row) { CompareForwardFrames(row, 2, any); });
  AddRows(rows, kernels::kTargetForwardQuad, [any](const auto& row) { CompareForwardFrames(row, 4, any); });
  AddRows(rows, kernels::kNpmlFullForward, &CompareNpmlFull);
  AddRows(rows, kernels::kNpmlSurvivorForward, [any](const auto& row) { CompareNpmlSurvivor(row, any); });
  AddRows(rows, kernels::kNpmlSurvivorForwardPair, [any](const auto& row) { CompareNpmlSurvivorPair(row, any); });
  AddRows(rows, kernels::kBcjrMaxLog, &CompareSoftPass);
  AddRows(rows, kernels::kBcjrLogMap, &CompareSoftPass);
  AddRows(rows, kernels::kTraceBackPair, &CompareTraceBackPair);
  AddRows(rows, kernels::kChunkNormals, &CompareChunkNormals);
  AddRows(rows, kernels::kAddRow, &CompareAddRow);
  AddRows(rows, kernels::kFilter, &CompareFilter);
  AddRows(rows, kernels::kAddLorentzShift, &CompareAddLorentzShift);
  AddRows(rows, kernels::kCountFrameErrors, &CompareCountFrameErrors);
  return rows;
}

class KernelRow : public testing::TestWithParam<TRowCase> {};

}  // namespace

// Every row of every kernel table gives its scalar twin's bits, on inputs that
// reach the kernel's edges; a row this processor cannot run is skipped by name.
TEST_P(KernelRow, GivesItsScalarTwinsBits) {
  const TRowCase& row = GetParam();
  if (!kernels::ProcessorRuns(row.instructionSet))
    GTEST_SKIP() << "this processor lacks " << kernels::InstructionSetName(row.instructionSet);
  row.compare();
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelRow, testing::ValuesIn(EveryRow()),
                         [](const testing::TestParamInfo<TRowCase>& info) { return info.param.name; });
