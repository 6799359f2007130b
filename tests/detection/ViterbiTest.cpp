#include <gtest/gtest.h>

#include <limits>

#include "channel/detectors/Detection.h"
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

const TTermination kTerminations[] = {TTermination::Terminated, TTermination::Unterminated};

}  // namespace

// Four frames side by side give the bits each gives alone; frames of different lengths are refused.
TEST(Viterbi, FourFramesGiveTheBitsOfEachAlone) {
  TViterbi detector;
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

TEST(Viterbi, TheDetectorObjectGivesTheFunctionsBits) {
  TViterbi detector;
  for (std::size_t length : {4096u, 10u, 5000u}) {
    const TTestFrame frame = MakeTestFrame(length, TTermination::Terminated, 0.6, length);
    std::vector<std::uint8_t> detected(length);
    detector.Detect(frame.samples, TTermination::Terminated, detected);
    EXPECT_EQ(detected, DetectViterbiReference(frame.samples));
  }
}

// Two frames side by side give the bits each gives alone.
TEST(Viterbi, APairOfFramesGivesTheBitsOfEachAlone) {
  TViterbi detector;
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
