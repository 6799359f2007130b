#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "channel/detectors/TargetViterbi.h"
#include "channel/detectors/ViterbiTrellis.h"
#include "channel/kernels/Kernels.h"
#include "channel/noise/Noise.h"
#include "testkit/TyingSamples.h"

namespace {

// Every named target, and real-valued ones of memory 3 and 4 with no level twice.
std::vector<TPartialResponseTarget> Targets() {
  std::vector<TPartialResponseTarget> targets;
  for (const char* name : {"dicode", "pr4", "pr2", "epr4", "pr1221", "e2pr4"}) targets.push_back(NamedTarget(name));
  targets.push_back({"real3", {1, 0.8, -0.3, -0.5}});
  targets.push_back({"real4", {1, 0.8, -0.3, -0.5, 0.15}});
  return targets;
}

// The noiseless samples 1/2 sum_i g_i x_{k-i} of Nf written bits and the m tail bits 0,
// x = -1 before the frame: written out here, apart from the detector's level table.
std::vector<double> NoiselessSamples(const TPartialResponseTarget& target, std::span<const std::uint8_t> written) {
  const int memory = target.Memory();
  std::vector<double> samples(written.size() + memory);
  for (std::size_t k = 0; k < samples.size(); ++k)
    for (int i = 0; i <= memory; ++i) {
      const long at = static_cast<long>(k) - i;
      const int bit = at >= 0 && at < static_cast<long>(written.size()) ? written[at] : 0;
      samples[k] += 0.5 * target.g[i] * (2 * bit - 1);
    }
  return samples;
}

double Distance(std::span<const double> samples, std::span<const double> path) {
  double sum = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) sum += (samples[k] - path[k]) * (samples[k] - path[k]);
  return sum;
}

std::vector<std::uint8_t> Bits(std::size_t count, std::uint64_t seed, std::uint64_t index) {
  std::vector<std::uint8_t> bits(count);
  RandomBits(seed, 7, index, bits);
  return bits;
}

// Random written bits, their samples and Gaussian noise of sigma.
std::vector<double> NoisyFrame(const TPartialResponseTarget& target, std::size_t bits, double sigma,
                               std::uint64_t index) {
  std::vector<double> samples = NoiselessSamples(target, Bits(bits, 3, index));
  std::vector<double> noise(samples.size());
  StandardNormals(3, 8, index, noise);
  for (std::size_t k = 0; k < samples.size(); ++k) samples[k] += sigma * noise[k];
  return samples;
}

std::vector<std::uint16_t> Decisions(trellis::TForward* forward, const trellis::TTargetLevels& levels,
                                     std::span<const double> samples) {
  std::vector<std::uint16_t> decisions(samples.size());
  double metrics[kTrellisStates];
  forward(levels, samples, decisions.data(), metrics);
  return decisions;
}

const TTermination kTerminations[] = {TTermination::Terminated, TTermination::Unterminated};

}  // namespace

// The detector's bits, alone, two and four frames side by side, terminated or not, are the reference's.
TEST(TargetViterbi, EveryWayOfDetectingGivesTheReferencesBits) {
  for (const TPartialResponseTarget& target : Targets()) {
    TViterbi detector(TrellisLevels(target));
    for (TTermination termination : kTerminations)
      for (std::size_t length : {1u, 33u, 4096u}) {
        const std::string label = target.name + ", length " + std::to_string(length) +
                                  (termination == TTermination::Terminated ? ", terminated" : ", unterminated");
        // Noisy frames carry the tail; an unterminated reading stops before it.
        const std::size_t samples = length + (termination == TTermination::Terminated ? target.Memory() : 0);
        const std::vector<double> frames[4] = {
            NoisyFrame(target, length, 0.6, 2 * length), TyingSamples(samples, length),
            NoisyFrame(target, length, 1.5, 2 * length + 1), TyingSamples(samples, length + 1)};
        std::span<const double> spans[4];
        std::vector<std::uint8_t> reference[4], alone[4], side[4];
        std::span<std::uint8_t> sideBits[4];
        for (int f = 0; f < 4; ++f) {
          spans[f] = {frames[f].data(), samples};
          // 2: no bit, so a pass that writes nothing shows.
          reference[f].resize(length), alone[f].assign(length, 2), side[f].assign(length, 2);
          sideBits[f] = side[f];
          detector.DetectReference(spans[f], termination, reference[f]);
          detector.Detect(spans[f], termination, alone[f]);
          EXPECT_EQ(alone[f], reference[f]) << label << ", frame " << f;
        }
        detector.DetectPair(spans[0], spans[1], termination, side[0], side[1]);
        EXPECT_EQ(side[0], reference[0]) << label << ", pair";
        EXPECT_EQ(side[1], reference[1]) << label << ", pair, ties";
        for (std::vector<std::uint8_t>& bits : side) std::fill(bits.begin(), bits.end(), 2);
        detector.DetectQuad(spans, termination, sideBits);
        for (int f = 0; f < 4; ++f) EXPECT_EQ(side[f], reference[f]) << label << ", quad, frame " << f;
      }
  }
}

// Maximum likelihood, against every path of frames of 8 to 10 bits: no path is
// closer to the samples than the detected one. The samples lie near the midpoint
// of two random paths (near-ties) or around one path with strong noise.
TEST(TargetViterbi, NoPathOfAShortFrameIsCloserThanTheDetectedOne) {
  for (const TPartialResponseTarget& target : Targets()) {
    TViterbi detector(TrellisLevels(target));
    for (std::size_t length = 8; length <= 10; ++length)
      for (std::uint64_t trial = 0; trial < 6; ++trial) {
        const std::uint64_t index = 100 * length + trial;
        std::vector<double> samples;
        if (trial % 2 == 0) {
          const std::vector<double> a = NoiselessSamples(target, Bits(length, 11, index));
          const std::vector<double> b = NoiselessSamples(target, Bits(length, 12, index));
          std::vector<double> noise(a.size());
          StandardNormals(13, 1, index, noise);
          for (std::size_t k = 0; k < a.size(); ++k) samples.push_back(0.5 * (a[k] + b[k]) + 1e-3 * noise[k]);
        } else {
          samples = NoisyFrame(target, length, 0.8, index);
        }
        double best = std::numeric_limits<double>::infinity();
        std::vector<std::uint8_t> path;
        for (std::uint32_t word = 0; word < (1u << length); ++word) {
          path.clear();
          for (std::size_t k = 0; k < length; ++k) path.push_back((word >> k) & 1);
          best = std::min(best, Distance(samples, NoiselessSamples(target, path)));
        }
        std::vector<std::uint8_t> fast(length), reference(length);
        detector.Detect(samples, TTermination::Terminated, fast);
        detector.DetectReference(samples, TTermination::Terminated, reference);
        EXPECT_LE(Distance(samples, NoiselessSamples(target, fast)), best + 1e-9)
            << target.name << ", length " << length << ", trial " << trial;
        EXPECT_EQ(fast, reference) << target.name << ", length " << length << ", trial " << trial;
      }
  }
}

// Samples exactly halfway between the quiet path and the path of one written 1:
// both are at the least distance, and the tie goes to the predecessor whose
// oldest bit is 0, the quiet path.
TEST(TargetViterbi, AnExactTieGoesToThePathWhoseOldestBitIsZero) {
  for (const TPartialResponseTarget& target : Targets()) {
    if (target.name.starts_with("real")) continue;  // halves of these levels are not exact
    TViterbi detector(TrellisLevels(target));
    const std::vector<std::uint8_t> one = {1, 0, 0, 0, 0, 0};
    const std::size_t length = one.size();
    const std::vector<double> quiet = NoiselessSamples(target, std::vector<std::uint8_t>(length, 0));
    const std::vector<double> single = NoiselessSamples(target, one);
    std::vector<double> samples(quiet.size());
    for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = 0.5 * (quiet[k] + single[k]);
    ASSERT_EQ(Distance(samples, quiet), Distance(samples, single)) << target.name;
    std::vector<std::uint8_t> fast(length, 1), reference(length, 1);
    detector.Detect(samples, TTermination::Terminated, fast);
    detector.DetectReference(samples, TTermination::Terminated, reference);
    EXPECT_EQ(fast, std::vector<std::uint8_t>(length, 0)) << target.name;
    EXPECT_EQ(reference, std::vector<std::uint8_t>(length, 0)) << target.name;
  }
}

// E2PR4 on the target trellis is the program's E2PR4 detector: the same level
// table, the same decisions from the passes of any target, and the same bits.
TEST(TargetViterbi, E2pr4IsTheProgramsDetector) {
  TViterbi detector(TrellisLevels(NamedTarget("e2pr4")));
  ASSERT_TRUE(detector.HasE2pr4Levels());
  for (int x = 0; x < 2; ++x)
    for (int n = 0; n < kTrellisStates; ++n) EXPECT_EQ(detector.Levels().level[x][n], trellis::BranchLevel(n, x));
  for (std::size_t length : {10u, 4096u, 20000u}) {
    const std::vector<double> samples = NoisyFrame(NamedTarget("e2pr4"), length, 0.7, length);
    const std::vector<std::uint16_t> programs = Decisions(&trellis::ForwardScalar, detector.Levels(), samples);
    EXPECT_EQ(Decisions(&trellis::ForwardTargetScalar, detector.Levels(), samples), programs);
    for (const kernels::TKernel<trellis::TForward>& pass : kernels::kTargetForward)
      if (kernels::ProcessorRuns(pass.instructionSet)) {
        EXPECT_EQ(Decisions(pass.function, detector.Levels(), samples), programs) << pass.name;
      }
    std::vector<std::uint8_t> fast(length), reference(length);
    detector.Detect(samples, TTermination::Terminated, fast);
    detector.DetectReference(samples, TTermination::Terminated, reference);
    EXPECT_EQ(fast, DetectViterbi(samples));
    EXPECT_EQ(reference, DetectViterbiReference(samples));
  }
  EXPECT_TRUE(TViterbi().HasE2pr4Levels());
  EXPECT_FALSE(TViterbi(TrellisLevels(NamedTarget("epr4"))).HasE2pr4Levels());
  EXPECT_FALSE(TViterbi(TrellisLevels({"real4", {1, 2, 0, -2, -0.999}})).HasE2pr4Levels());
}

// Without noise every target gives back the written bits.
TEST(TargetViterbi, NoiselessFramesAreDetectedExactly) {
  for (const TPartialResponseTarget& target : Targets()) {
    TViterbi detector(TrellisLevels(target));
    const std::vector<std::uint8_t> written = Bits(3000, 21, target.Memory());
    std::vector<std::uint8_t> detected(written.size());
    detector.Detect(NoiselessSamples(target, written), TTermination::Terminated, detected);
    EXPECT_EQ(detected, written) << target.name;
  }
}

TEST(TargetViterbi, RejectsTargetsAndFramesItCannotRun) {
  EXPECT_THROW(TrellisLevels({"flat", {1}}), std::invalid_argument);
  EXPECT_THROW(TrellisLevels({"long", {1, 1, 1, 1, 1, 1}}), std::invalid_argument);
  EXPECT_THROW(TViterbi(trellis::TTargetLevels{}), std::invalid_argument);
  TViterbi detector(TrellisLevels(NamedTarget("epr4")));
  std::vector<double> samples(10);
  std::vector<std::uint8_t> written(8);
  EXPECT_THROW(detector.Detect(samples, TTermination::Terminated, written), std::invalid_argument);
  EXPECT_THROW(detector.DetectReference(samples, TTermination::Terminated, written), std::invalid_argument);
  written.resize(7);
  EXPECT_NO_THROW(detector.Detect(samples, TTermination::Terminated, written));
  std::vector<std::uint8_t> ten(10);
  EXPECT_NO_THROW(detector.Detect(samples, TTermination::Unterminated, ten));
  std::vector<double> longer(11), two(2);
  std::vector<std::uint8_t> eight(8), none;
  EXPECT_THROW(detector.DetectPair(samples, longer, TTermination::Terminated, written, eight), std::invalid_argument);
  EXPECT_THROW(detector.Detect(two, TTermination::Terminated, none), std::invalid_argument);
}
