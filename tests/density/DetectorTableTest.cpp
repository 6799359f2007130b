// The detector seam and its table: every row builds from what it says it
// needs, reads noiseless frames right, and runs frames side by side with the
// bits of one after another; the Viterbi row is the program's detectors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/detectors/Detection.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/InputNoise.h"
#include "channel/detectors/TargetViterbi.h"
#include "channel/noise/Noise.h"
#include "channel/recording/Equalizer.h"
#include "channel/simulator/ChannelModel.h"

namespace {

std::vector<std::uint8_t> Bits(std::uint64_t index, std::size_t count) {
  std::vector<std::uint8_t> bits(count);
  RandomBits(5, 7, index, bits);
  return bits;
}

// The target's levels of written bits and the m tail bits 0, plus noise of sigma.
std::vector<double> Frame(const TPartialResponseTarget& target, std::span<const std::uint8_t> written, double sigma,
                          std::uint64_t index) {
  const int memory = target.Memory();
  std::vector<double> samples(written.size() + memory), noise(samples.size());
  StandardNormals(5, 8, index, noise);
  for (std::size_t k = 0; k < samples.size(); ++k) {
    int state = 0;  // c_{k-1} in bit 0 ... c_{k-m} in bit m-1
    for (int i = 1; i <= memory; ++i) {
      const long at = static_cast<long>(k) - i;
      state |= (at >= 0 && at < static_cast<long>(written.size()) ? written[at] : 0) << (i - 1);
    }
    samples[k] = target.BranchLevel(state, k < written.size() ? written[k] : 0) + sigma * noise[k];
  }
  return samples;
}

// The targets each row takes.
std::vector<TPartialResponseTarget> TargetsOf(std::string_view row) {
  if (row == "threshold") return {E2pr4Target()};
  return {NamedTarget("pr4"), NamedTarget("epr4"), E2pr4Target(), {"real4", {1, 0.8, -0.3, -0.5, 0.15}}};
}

// A context with what the row needs: the target, and white noise where it reads the noise.
TDetectorContext ContextFor(const TDetectorRow& row, const TPartialResponseTarget& target) {
  TDetectorContext context{target};
  if (row.needs.noise) context.noise = WhiteInputNoise(0.5);
  return context;
}

}  // namespace

TEST(DetectorTable, EveryRowReadsNoiselessFramesRight) {
  ASSERT_FALSE(DetectorTable().empty());
  for (const TDetectorRow& row : DetectorTable())
    for (const TPartialResponseTarget& target : TargetsOf(row.name)) {
      const auto detector = BuildDetector(row.name, ContextFor(row, target));
      const std::vector<std::uint8_t> written = Bits(1, 300);
      std::vector<std::uint8_t> decisions(written.size());
      detector->Detect({Frame(target, written, 0, 1), decisions});
      EXPECT_EQ(decisions, written) << row.name << " on " << target.name;
      // What the row says of its soft output is what its detectors give: llr reads the row alone.
      EXPECT_EQ(detector->GivesSoftValues(), row.softOutput) << row.name;
    }
}

// Seven noisy frames side by side (the E2PR4 Viterbi detector's quads and pairs
// and its last one, another target's pairs) give the bits of one after another.
TEST(DetectorTable, FramesSideBySideAreDetectedAsOneByOne) {
  for (const TDetectorRow& row : DetectorTable())
    for (const TPartialResponseTarget& target : TargetsOf(row.name)) {
      constexpr int kFrames = 7;
      std::vector<std::vector<double>> inputs;
      std::vector<std::vector<std::uint8_t>> together(kFrames, std::vector<std::uint8_t>(500)), alone = together;
      std::vector<TDetectorFrame> frames;
      for (int f = 0; f < kFrames; ++f) inputs.push_back(Frame(target, Bits(f, 500), 0.6, f));
      for (int f = 0; f < kFrames; ++f) frames.push_back({inputs[f], together[f]});
      BuildDetector(row.name, ContextFor(row, target))->DetectSideBySide(frames);
      const auto detector = BuildDetector(row.name, ContextFor(row, target));
      for (int f = 0; f < kFrames; ++f) {
        detector->Detect({inputs[f], alone[f]});
        EXPECT_EQ(together[f], alone[f]) << row.name << " on " << target.name << " frame " << f;
      }
    }
}

// The Viterbi row is the program's two detectors: the E2PR4 one (terminated or
// not) and the target detector on any other target.
TEST(DetectorTable, TheViterbiRowIsTheProgramsDetector) {
  const std::vector<double> e2pr4 = Frame(E2pr4Target(), Bits(3, 1000), 0.7, 3);
  for (TTermination termination : {TTermination::Terminated, TTermination::Unterminated}) {
    std::vector<std::uint8_t> decisions(static_cast<std::size_t>(DataSampleCount(e2pr4.size(), termination)));
    BuildDetector("viterbi", {E2pr4Target()})->Detect({e2pr4, decisions}, termination);
    EXPECT_EQ(decisions, DetectViterbiReference(e2pr4, termination));
  }
  const TPartialResponseTarget epr4 = NamedTarget("epr4");
  const std::vector<double> samples = Frame(epr4, Bits(4, 1000), 0.5, 4);
  for (TTermination termination : {TTermination::Terminated, TTermination::Unterminated}) {
    const std::size_t bits = termination == TTermination::Terminated ? 1000 : samples.size();
    std::vector<std::uint8_t> seam(bits), reference(bits);
    BuildDetector("viterbi", {epr4})->Detect({samples, seam}, termination);
    TViterbi(TrellisLevels(epr4)).DetectReference(samples, termination, reference);
    EXPECT_EQ(seam, reference);
  }
}

// The threshold row's decisions are precoded bits whose user bits are the threshold detector's.
TEST(DetectorTable, TheThresholdRowUndoesToTheThresholdDetectorsUserBits) {
  const std::vector<double> samples = Frame(E2pr4Target(), Bits(6, 400), 0.8, 6);
  std::vector<std::uint8_t> precoded(400);
  BuildDetector("threshold", {E2pr4Target()})->Detect({samples, precoded});
  EXPECT_EQ(UserBitsFromPrecoded(precoded), DetectThreshold(std::span(samples).first(400)));
}

TEST(DetectorTable, RefusesWhatARowCannotRun) {
  EXPECT_THROW(DetectorNamed("maximum"), std::invalid_argument);
  EXPECT_THROW(BuildDetector("viterbi", {TPartialResponseTarget{"long", {1, 0, 0, 0, 0, 1}}}), std::invalid_argument);
  EXPECT_THROW(BuildDetector("threshold", {NamedTarget("epr4")}), std::invalid_argument);
  const std::vector<double> samples(40, 0.0);
  std::vector<std::uint8_t> wrongSize(30);
  for (const TDetectorRow& row : DetectorTable())
    EXPECT_THROW(BuildDetector(row.name, ContextFor(row, E2pr4Target()))->Detect({samples, wrongSize}),
                 std::invalid_argument)
        << row.name;
}

TEST(DetectorChoice, ReadsARowsOrderAndFormAndRefusesTheRest) {
  const TDetectorChoice viterbi = ParseDetectorChoice("viterbi");
  EXPECT_EQ(viterbi.row, "viterbi");
  EXPECT_EQ(viterbi.predictorOrder, 0);
  EXPECT_EQ(viterbi.form, "");
  EXPECT_EQ(viterbi.Text(), "viterbi");
  for (const char* wrong : {"", "maximum", "viterbi:", "viterbi:2", "viterbi:full", "viterbi:-1", "Viterbi"})
    EXPECT_THROW(ParseDetectorChoice(wrong), std::invalid_argument) << wrong;
}

// The disturbance a detector is told of on a recording channel is all the
// equaliser leaves, noise, residual interference and jitter: its variance is the
// MSE `equalizer` reports, and the lags reach past any predictor's order.
TEST(DetectorInputNoise, IsTheWholeDisturbanceTheEqualiserLeaves) {
  TEqualizerSettings settings;
  settings.channel = ParseRecordingChannel("lorentz:2.5");
  settings.target = NamedTarget("epr4");
  settings.sigma = 0.1;
  settings.jitter = 0.05;
  const TEqualizerDesign design = DesignEqualizer(settings);
  const TDetectorNoise noise = RecordingInputNoise(settings, design);
  ASSERT_EQ(noise.autocorrelation.size(), 17u);
  EXPECT_NEAR(noise.autocorrelation[0], design.mse, 1e-14 * design.mse);
  EXPECT_GT(noise.autocorrelation[0], design.mseNoise + design.mseJitter) << "the residual interference counts";
  EXPECT_EQ(WhiteInputNoise(0.5).autocorrelation, std::vector<double>{0.25});
}
