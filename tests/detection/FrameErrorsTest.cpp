#include <gtest/gtest.h>

#include <vector>

#include "FrameMaker.h"
#include "channel/detectors/ErrorEvents.h"
#include "channel/detectors/FrameErrors.h"
#include "channel/kernels/Kernels.h"

namespace {

// The counts as the separate passes make them.
TFrameErrors SeparateCounts(const TFrameBits& frame) {
  TFrameErrors errors;
  errors.bitErrors = CountBitErrors(frame.userBits, UserBitsFromPrecoded(frame.detected));
  errors.errorEvents = CountErrorEvents(frame.precoded, frame.detected);
  errors.thresholdErrors = CountBitErrors(frame.userBits, DetectThreshold(frame.samples));
  return errors;
}

struct TCountPass {
  const char* name;
  TFrameErrors (*count)(const TFrameBits&);
  bool supported;
};

// The scalar twin, every vector row of the kernel table, and the dispatch.
std::vector<TCountPass> CountPasses() {
  std::vector<TCountPass> passes = {{"scalar", &frame_errors::CountScalar, true}};
  for (const auto& row : kernels::kCountFrameErrors)
    passes.push_back({row.name, row.function, kernels::ProcessorRuns(row.instructionSet)});
  passes.push_back({"fastest", &CountFrameErrors, true});
  return passes;
}

class FrameErrorsPass : public ::testing::TestWithParam<TCountPass> {
 protected:
  void SetUp() override {
    if (!GetParam().supported) GTEST_SKIP() << "this processor lacks " << GetParam().name;
  }
};

}  // namespace

// Noisy frames of lengths around the 64-bit words, detected by the Viterbi
// detector: every pass counts what the separate passes count.
TEST_P(FrameErrorsPass, CountsAsTheSeparatePassesOnDetectedFrames) {
  const std::size_t lengths[] = {1, 3, 4, 5, 63, 64, 65, 127, 128, 129, 4096, 10001};
  const double sigmas[] = {0.3, 0.7, 1.2, 3.0};
  std::uint64_t seed = 7;
  for (std::size_t length : lengths)
    for (double sigma : sigmas) {
      const TTestFrame made = MakeTestFrame(length, TTermination::Terminated, sigma, ++seed);
      const std::vector<std::uint8_t> detected = DetectViterbiReference(made.samples);
      const TFrameBits frame{made.userBits, made.precoded, detected, {made.samples.data(), length}};
      const TFrameErrors expected = SeparateCounts(frame);
      const TFrameErrors counted = GetParam().count(frame);
      EXPECT_EQ(counted.bitErrors, expected.bitErrors) << "length " << length << ", sigma " << sigma;
      EXPECT_EQ(counted.errorEvents, expected.errorEvents) << "length " << length << ", sigma " << sigma;
      EXPECT_EQ(counted.thresholdErrors, expected.thresholdErrors) << "length " << length << ", sigma " << sigma;
    }
}

// Errors placed about a word's edge: four agreeing bits between two errors part
// two events, three keep one; the detected user bits reach four bits back across it.
TEST_P(FrameErrorsPass, CountsEventsAndBitErrorsAcrossWordEdges) {
  struct TCase {
    std::vector<std::size_t> wrong;  // the detected precoded bits that differ from the sent ones
    TFrameErrors expected;
  };
  // A lone precoded error spoils user bits k and k + 4; two errors four apart spoil k and k + 8.
  const TCase cases[] = {
      {{63}, {2, 1, 0}},
      {{63, 67}, {2, 1, 0}},
      {{63, 68}, {4, 2, 0}},
      {{60, 64}, {2, 1, 0}},
      {{61, 65, 69}, {2, 1, 0}},
      {{127, 128, 129, 130}, {5, 1, 0}},  // user bits 127 ... 131; 132 ... 134 lie past the frame
      {{0, 131}, {3, 2, 0}},              // the last bit's partner lies past the frame
  };
  constexpr std::size_t kLength = 132;
  const std::vector<std::uint8_t> userBits(kLength, 0), precoded(kLength, 0);
  const std::vector<double> samples(kLength, 0.0);  // level 0: user bits 0, no threshold errors
  for (const TCase& c : cases) {
    std::vector<std::uint8_t> detected(kLength, 0);
    for (std::size_t k : c.wrong) detected[k] = 1;
    const TFrameBits frame{userBits, precoded, detected, samples};
    ASSERT_EQ(SeparateCounts(frame), c.expected) << "first error at " << c.wrong[0];
    EXPECT_EQ(GetParam().count(frame), c.expected) << "first error at " << c.wrong[0];
  }
}

// Samples on and about every threshold, and beyond the outer levels.
TEST_P(FrameErrorsPass, DecidesAsTheThresholdDetector) {
  std::vector<double> samples;
  for (double edge : {-3.5, -2.5, -1.5, -0.5, 0.5, 1.5, 2.5, 3.49, 3.5})
    for (double step : {-1e-12, 0.0, 1e-12}) samples.push_back(edge + step);
  samples.insert(samples.end(), {-9.0, 9.0, 0.0, -0.0});
  const std::size_t length = samples.size();
  for (std::uint8_t user : {0, 1}) {
    const std::vector<std::uint8_t> userBits(length, user), bits(length, 0);
    const TFrameBits frame{userBits, bits, bits, samples};
    EXPECT_EQ(GetParam().count(frame).thresholdErrors, SeparateCounts(frame).thresholdErrors)
        << "user bits " << int(user);
  }
}

INSTANTIATE_TEST_SUITE_P(FrameErrors, FrameErrorsPass, ::testing::ValuesIn(CountPasses()),
                         [](const ::testing::TestParamInfo<TCountPass>& info) { return std::string(info.param.name); });
