#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "channel/ViterbiTrellis.h"
#include "tests/detection/FrameMaker.h"

namespace {

// The squared Euclidean distance of samples from the noiseless samples of a precoded
// path; a terminated path is followed by four 0 bits.
double PathMetric(std::span<const double> samples, std::span<const std::uint8_t> precoded) {
  std::vector<std::uint8_t> path(precoded.begin(), precoded.end());
  path.resize(samples.size(), 0);
  std::vector<double> levels(samples.size());
  TargetSamples(path, levels);
  double metric = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) metric += (samples[k] - levels[k]) * (samples[k] - levels[k]);
  return metric;
}

struct TForwardCase {
  const char* name;
  void (*forward)(std::span<const double>, std::uint16_t*, double*);
  bool supported;
};

std::vector<TForwardCase> VectorPasses() {
  __builtin_cpu_init();
  return {{"avx512", &trellis::ForwardAvx512, __builtin_cpu_supports("avx512f") != 0},
          {"avx2", &trellis::ForwardAvx2, __builtin_cpu_supports("avx2") != 0}};
}

void PrintTo(const TForwardCase& pass, std::ostream* out) { *out << pass.name; }

class VectorPass : public ::testing::TestWithParam<TForwardCase> {};

std::vector<std::uint8_t> DetectWith(const TForwardCase& pass, std::span<const double> samples,
                                     TTermination termination) {
  std::vector<std::uint16_t> decisions(samples.size());
  double metrics[kTrellisStates];
  pass.forward(samples, decisions.data(), metrics);
  std::vector<std::uint8_t> precoded(DataSampleCount(samples.size(), termination));
  trellis::TraceBack(decisions.data(), samples.size(), trellis::EndState(metrics, termination), precoded);
  return precoded;
}

const TTermination kTerminations[] = {TTermination::Terminated, TTermination::Unterminated};

}  // namespace

// Every vector pass gives the scalar twin's bits, on short and long frames, at
// noise levels from clean to very noisy (many ties and near-ties of metrics).
TEST_P(VectorPass, GivesTheScalarTwinsBits) {
  const TForwardCase& pass = GetParam();
  if (!pass.supported) GTEST_SKIP() << "this processor lacks " << pass.name;
  const std::size_t lengths[] = {1, 7, 100, 4096, 300000};
  const double sigmas[] = {0.05, 0.4, 0.8, 2.0};
  std::uint64_t seed = 1;
  for (TTermination termination : kTerminations)
    for (std::size_t length : lengths)
      for (double sigma : sigmas) {
        const TTestFrame frame = MakeTestFrame(length, termination, sigma, ++seed);
        ASSERT_EQ(DetectWith(pass, frame.samples, termination), DetectViterbiReference(frame.samples, termination))
            << pass.name << ", length " << length << ", sigma " << sigma;
      }
}

INSTANTIATE_TEST_SUITE_P(Viterbi, VectorPass, ::testing::ValuesIn(VectorPasses()),
                         [](const ::testing::TestParamInfo<TForwardCase>& info) {
                           return std::string(info.param.name);
                         });

// The AVX-512 pass over two frames side by side gives the scalar twin's bits of each.
TEST(Viterbi, TheAvx512PairPassGivesTheScalarTwinsBitsOfEachFrame) {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx512f")) GTEST_SKIP() << "this processor lacks avx512";
  for (TTermination termination : kTerminations)
    for (std::size_t length : {1u, 33u, 4096u, 70000u}) {
      const TTestFrame first = MakeTestFrame(length, termination, 0.7, 31, length);
      const TTestFrame second = MakeTestFrame(length, termination, 0.9, 32, length);
      const std::size_t steps = first.samples.size();
      std::vector<std::uint16_t> firstDecisions(steps), secondDecisions(steps);
      std::uint16_t* const decisions[2] = {firstDecisions.data(), secondDecisions.data()};
      double firstMetrics[kTrellisStates], secondMetrics[kTrellisStates];
      double* const metrics[2] = {firstMetrics, secondMetrics};
      trellis::ForwardAvx512Pair({first.samples, second.samples}, decisions, metrics);
      const TTestFrame* frames[2] = {&first, &second};
      for (int f = 0; f < 2; ++f) {
        std::vector<std::uint8_t> precoded(DataSampleCount(steps, termination));
        trellis::TraceBack(decisions[f], steps, trellis::EndState(metrics[f], termination), precoded);
        EXPECT_EQ(precoded, DetectViterbiReference(frames[f]->samples, termination))
            << "frame " << f << ", length " << length;
      }
    }
}

// The AVX-512 pass over four frames side by side gives the scalar twin's decisions and metrics of each.
TEST(Viterbi, TheAvx512QuadPassGivesTheScalarTwinsDecisionsOfEachFrame) {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx512f")) GTEST_SKIP() << "this processor lacks avx512";
  for (std::size_t length : {1u, 33u, 4096u, 70000u}) {
    std::vector<TTestFrame> frames;
    for (int f = 0; f < 4; ++f)
      frames.push_back(MakeTestFrame(length, TTermination::Terminated, 0.5 + 0.3 * f, 51 + f));
    const std::size_t steps = frames[0].samples.size();
    std::vector<std::uint16_t> decisions[4];
    double metrics[4][kTrellisStates];
    std::span<const double> samples[4];
    std::uint16_t* frameDecisions[4];
    double* frameMetrics[4];
    for (int f = 0; f < 4; ++f) {
      decisions[f].resize(steps);
      samples[f] = frames[f].samples;
      frameDecisions[f] = decisions[f].data();
      frameMetrics[f] = metrics[f];
    }
    trellis::ForwardAvx512Quad(samples, frameDecisions, frameMetrics);
    for (int f = 0; f < 4; ++f) {
      std::vector<std::uint16_t> scalarDecisions(steps);
      double scalarMetrics[kTrellisStates];
      trellis::ForwardScalar(frames[f].samples, scalarDecisions.data(), scalarMetrics);
      EXPECT_EQ(decisions[f], scalarDecisions) << "frame " << f << ", length " << length;
      for (int n = 0; n < kTrellisStates; ++n)
        EXPECT_EQ(metrics[f][n], scalarMetrics[n]) << "frame " << f << ", state " << n << ", length " << length;
    }
  }
}

// Four frames side by side give the bits each gives alone; frames of different lengths are refused.
TEST(Viterbi, FourFramesGiveTheBitsOfEachAlone) {
  TViterbiDetector detector;
  for (TTermination termination : kTerminations)
    for (std::size_t length : {1u, 33u, 4096u}) {
      std::vector<TTestFrame> frames;
      std::vector<std::vector<std::uint8_t>> detected(4, std::vector<std::uint8_t>(length));
      std::span<const double> samples[4];
      std::span<std::uint8_t> precoded[4];
      for (int f = 0; f < 4; ++f) frames.push_back(MakeTestFrame(length, termination, 0.8, 61 + f, length));
      for (int f = 0; f < 4; ++f) samples[f] = frames[f].samples, precoded[f] = detected[f];
      detector.DetectQuad(samples, termination, precoded);
      for (int f = 0; f < 4; ++f)
        EXPECT_EQ(detected[f], DetectViterbiReference(frames[f].samples, termination))
            << "frame " << f << ", length " << length;
    }
  const TTestFrame ten = MakeTestFrame(10, TTermination::Terminated, 0.7, 23);
  const TTestFrame eleven = MakeTestFrame(11, TTermination::Terminated, 0.7, 23);
  std::vector<std::uint8_t> bits[4] = {std::vector<std::uint8_t>(10), std::vector<std::uint8_t>(10),
                                       std::vector<std::uint8_t>(10), std::vector<std::uint8_t>(11)};
  const std::span<const double> samples[4] = {ten.samples, ten.samples, ten.samples, eleven.samples};
  const std::span<std::uint8_t> precoded[4] = {bits[0], bits[1], bits[2], bits[3]};
  EXPECT_THROW(detector.DetectQuad(samples, TTermination::Terminated, precoded), std::invalid_argument);
}

// The vector trace back of a pair writes the scalar twin's bits of each frame,
// on lengths about its 16-step groups, from every end state.
TEST(Viterbi, TheAvx512PairTraceBackGivesTheScalarTwinsBits) {
  if (!trellis::RunsTraceBackPairAvx512()) GTEST_SKIP() << "this processor lacks avx512bw or avx512vl";
  for (TTermination termination : kTerminations)
    for (std::size_t length : {1u, 15u, 16u, 17u, 32u, 33u, 4096u, 70001u}) {
      const TTestFrame first = MakeTestFrame(length, termination, 1.0, 41, length);
      const TTestFrame second = MakeTestFrame(length, termination, 1.3, 42, length);
      const std::size_t steps = first.samples.size();
      std::vector<std::uint16_t> firstDecisions(steps), secondDecisions(steps);
      double metrics[kTrellisStates];
      trellis::ForwardScalar(first.samples, firstDecisions.data(), metrics);
      trellis::ForwardScalar(second.samples, secondDecisions.data(), metrics);
      const std::uint16_t* const decisions[2] = {firstDecisions.data(), secondDecisions.data()};
      for (int endState = 0; endState < kTrellisStates; ++endState) {
        const int endStates[2] = {endState, kTrellisStates - 1 - endState};
        std::vector<std::uint8_t> vectorFirst(length), vectorSecond(length), scalarFirst(length), scalarSecond(length);
        trellis::TraceBackPairAvx512(decisions, steps, endStates, vectorFirst, vectorSecond);
        trellis::TraceBackPair(decisions, steps, endStates, scalarFirst, scalarSecond);
        ASSERT_EQ(vectorFirst, scalarFirst) << "length " << length << ", end state " << endState;
        ASSERT_EQ(vectorSecond, scalarSecond) << "length " << length << ", end state " << endState;
      }
    }
}

TEST(Viterbi, TheDetectorObjectGivesTheFunctionsBits) {
  TViterbiDetector detector;
  for (std::size_t length : {4096u, 10u, 5000u}) {
    const TTestFrame frame = MakeTestFrame(length, TTermination::Terminated, 0.6, length);
    std::vector<std::uint8_t> detected(length);
    detector.Detect(frame.samples, TTermination::Terminated, detected);
    EXPECT_EQ(detected, DetectViterbiReference(frame.samples));
  }
}

// Two frames side by side give the bits each gives alone.
TEST(Viterbi, APairOfFramesGivesTheBitsOfEachAlone) {
  TViterbiDetector detector;
  for (TTermination termination : kTerminations)
    for (std::size_t length : {1u, 33u, 4096u, 70000u}) {
      const TTestFrame first = MakeTestFrame(length, termination, 0.7, 21, length);
      const TTestFrame second = MakeTestFrame(length, termination, 0.7, 22, length);
      std::vector<std::uint8_t> firstDetected(length), secondDetected(length);
      detector.DetectPair(first.samples, second.samples, termination, firstDetected, secondDetected);
      EXPECT_EQ(firstDetected, DetectViterbiReference(first.samples, termination)) << length;
      EXPECT_EQ(secondDetected, DetectViterbiReference(second.samples, termination)) << length;
    }
  const TTestFrame shorter = MakeTestFrame(10, TTermination::Terminated, 0.7, 23);
  const TTestFrame longer = MakeTestFrame(11, TTermination::Terminated, 0.7, 23);
  std::vector<std::uint8_t> ten(10), eleven(11);
  EXPECT_THROW(detector.DetectPair(shorter.samples, longer.samples, TTermination::Terminated, ten, eleven),
               std::invalid_argument);
}

// Maximum likelihood: no path of the frame is closer to the samples than the
// detected one, checked against every path of frames up to 12 bits.
TEST(Viterbi, NoPathOfAShortFrameIsCloserThanTheDetectedOne) {
  for (TTermination termination : kTerminations) {
    for (std::size_t length = 1; length <= 12; ++length) {
      for (std::uint64_t trial = 0; trial < 4; ++trial) {
        const TTestFrame frame = MakeTestFrame(length, termination, 0.9, 1000 + length, trial);
        double best = std::numeric_limits<double>::infinity();
        std::vector<std::uint8_t> path;
        for (std::uint32_t bits = 0; bits < (1u << length); ++bits) {
          path.clear();
          for (std::size_t k = 0; k < length; ++k) path.push_back((bits >> k) & 1);
          best = std::min(best, PathMetric(frame.samples, path));
        }
        for (auto* detect : {&DetectViterbi, &DetectViterbiReference}) {
          const std::vector<std::uint8_t> detected = detect(frame.samples, termination);
          ASSERT_EQ(detected.size(), length);
          EXPECT_LE(PathMetric(frame.samples, detected), best + 1e-9) << "length " << length << ", trial " << trial;
        }
      }
    }
  }
}

// Without noise the sent path is the only one at distance 0, also over ten
// million samples, where the metrics are lowered many times on the way.
TEST(Viterbi, NoiselessFramesAreDecodedExactly) {
  for (TTermination termination : kTerminations)
    for (std::size_t length : {1u, 5u, 4096u, 10000000u}) {
      const TTestFrame frame = MakeTestFrame(length, termination, 0.0, length);
      EXPECT_TRUE(DetectViterbi(frame.samples, termination) == frame.precoded) << "length " << length;
    }
}

// Unterminated detection keeps its last bits: the best end state is taken, where
// a terminated reading of the same samples would force the last four bits to 0.
TEST(Viterbi, AnUnterminatedFrameEndsInItsBestState) {
  const std::vector<double> samples = {1, 2, 0, -2, -1, 1, 3};  // precoded 1 0 0 0 0 1 1 (a zero in between)
  EXPECT_EQ(DetectViterbi(samples, TTermination::Unterminated), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(DetectViterbi(samples, TTermination::Terminated), (std::vector<std::uint8_t>{1, 0, 0}));
}

TEST(Viterbi, ATerminatedFrameNeedsItsTail) {
  const std::vector<double> threeSamples = {0, 0, 0};
  EXPECT_THROW(DetectViterbi(threeSamples), std::invalid_argument);
  EXPECT_TRUE(DetectViterbi(std::vector<double>(4, 0.0)).empty());
  EXPECT_EQ(DataSampleCount(3, TTermination::Terminated), -1);
  EXPECT_EQ(DataSampleCount(3, TTermination::Unterminated), 3);
}
