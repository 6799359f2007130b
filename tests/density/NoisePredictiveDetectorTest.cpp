// The noise-predictive detector in both forms: order 0 is the plain Viterbi
// row; the full form is maximum likelihood on the combined target; the
// survivor form is the detector that keeps each survivor's whole bit history;
// the vector passes give the scalar ones' bits; and what it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "channel/detectors/Detection.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/InputNoise.h"
#include "channel/detectors/NoisePredictiveDetector.h"
#include "channel/noise/Noise.h"
#include "testkit/TyingSamples.h"

namespace {

constexpr TTermination kTerminations[] = {TTermination::Terminated, TTermination::Unterminated};

std::vector<TPartialResponseTarget> Targets() {
  return {NamedTarget("dicode"), NamedTarget("pr4"), NamedTarget("epr4"),
          NamedTarget("e2pr4"),  NamedTarget("pr2"), TPartialResponseTarget{"real3", {1, 0.8, -0.3, -0.5}}};
}

// A strongly coloured moving-average disturbance sigma (v_k + 1.2 v_{k-1} + 0.5 v_{k-2}): its autocorrelation and
// samples.
constexpr double kShape[] = {1, 1.2, 0.5};

std::vector<double> ColouredAutocorrelation(double sigma) {
  std::vector<double> r(kMaxPredictorOrder + 1, 0.0);
  for (std::size_t lag = 0; lag < 3; ++lag)
    for (std::size_t j = 0; j + lag < 3; ++j) r[lag] += sigma * sigma * kShape[j] * kShape[j + lag];
  return r;
}

std::vector<double> ColouredNoise(std::size_t count, double sigma, std::uint64_t index) {
  std::vector<double> white(count + 2), noise(count);
  StandardNormals(17, 3, index, white);
  for (std::size_t k = 0; k < count; ++k)
    noise[k] = sigma * (kShape[0] * white[k + 2] + kShape[1] * white[k + 1] + kShape[2] * white[k]);
  return noise;
}

// Predictors: designed for the coloured disturbance (real coefficients), and
// dyadic ones, whose levels and whitened quarter-grid samples are exact, so ties are exact.
TNoisePredictor Designed(int order) { return DesignNoisePredictor(ColouredAutocorrelation(0.3), order); }
std::vector<TNoisePredictor> DyadicPredictors() {
  return {{{}, 1}, {{0.5}, 1}, {{0.5, -0.25}, 1}, {{-0.75, 0.5, 0.25}, 1}, {{0.25, 0.5, -0.5, 0.25}, 1}};
}

std::vector<std::uint8_t> Bits(std::size_t count, std::uint64_t index) {
  std::vector<std::uint8_t> bits(count);
  RandomBits(17, 4, index, bits);
  return bits;
}

// z_{-L} ... z_{Nf+m+L-1} of written bits (x = -1 outside them) on the target,
// plus coloured noise of sigma.
std::vector<double> FrameSamples(const TPartialResponseTarget& target, std::span<const std::uint8_t> written, int order,
                                 double sigma, std::uint64_t index) {
  const long memory = target.Memory(), frame = static_cast<long>(written.size());
  std::vector<double> z(written.size() + memory + 2 * order);
  const std::vector<double> noise = ColouredNoise(z.size(), sigma, index);
  for (long at = 0; at < static_cast<long>(z.size()); ++at) {
    const long k = at - order;
    double level = 0;
    for (long i = 0; i <= memory; ++i)
      level += target.g[i] * (k - i >= 0 && k - i < frame ? 2 * written[k - i] - 1 : -1);
    z[at] = level / 2 + noise[at];
  }
  return z;
}

// A frame's parts within FrameSamples' z.
struct TParts {
  std::span<const double> before, input, after;
};
TParts Parts(std::span<const double> z, int order) {
  const std::size_t L = static_cast<std::size_t>(order);
  return {z.first(L), z.subspan(L, z.size() - 2 * L), z.last(L)};
}

// ---- Brute force ----

// 1/2 sum_i G_i x_{k-i} of the path's bits (x = -1 before bit 0), written out.
double PathLevel(const std::vector<double>& G, const std::vector<std::uint8_t>& path, std::size_t k) {
  double level = G[0] * (2 * path[k] - 1);
  for (std::size_t i = 1; i < G.size(); ++i) level += G[i] * (k >= i ? 2 * path[k - i] - 1 : -1);
  return level / 2;
}

// z'_k = ((z_k - p_1 z_{k-1}) - p_2 z_{k-2}) - ..., k = 0 ... z.size() - L - 1.
std::vector<double> Whitened(std::span<const double> z, const std::vector<double>& p) {
  std::vector<double> out(z.size() - p.size());
  for (std::size_t k = 0; k < out.size(); ++k) {
    out[k] = z[k + p.size()];
    for (std::size_t i = 1; i <= p.size(); ++i) out[k] -= p[i - 1] * z[k + p.size() - i];
  }
  return out;
}

// Between two paths of equal metric, the one whose latest differing bit is 0 (the trellis's tie rule).
bool WinsTie(const std::vector<std::uint8_t>& path, const std::vector<std::uint8_t>& best) {
  for (std::size_t k = path.size(); k-- > 0;)
    if (path[k] != best[k]) return path[k] == 0;
  return false;
}

// Every data word of Nf bits followed by m + L zeros: the one of least sum (z' - level)^2.
std::vector<std::uint8_t> BruteForceFull(const TPartialResponseTarget& target, const TNoisePredictor& predictor,
                                         std::span<const double> z, std::size_t frameBits) {
  const std::vector<double> G = CombinedTarget(target, predictor.coefficients).g;
  const std::vector<double> whitened = Whitened(z, predictor.coefficients);
  double best = std::numeric_limits<double>::infinity();
  std::vector<std::uint8_t> bestPath, path(whitened.size(), 0);
  for (std::uint32_t word = 0; word < (1u << frameBits); ++word) {
    for (std::size_t k = 0; k < frameBits; ++k) path[k] = (word >> k) & 1;
    double metric = 0;
    for (std::size_t k = 0; k < whitened.size(); ++k) {
      const double d = whitened[k] - PathLevel(G, path, k);
      metric += d * d;
    }
    if (metric < best || (metric == best && WinsTie(path, bestPath))) best = metric, bestPath = path;
  }
  bestPath.resize(frameBits);
  return bestPath;
}

// The per-survivor detector written the long way: 2^m states, each keeping its
// survivor's whole bit history, the branch metric (z'_k - 1/2 sum_i G_i x_{k-i})^2
// with the bits older than the state's from the history; c_k = 0 for k >= Nf.
std::vector<std::uint8_t> BruteForceSurvivor(const TPartialResponseTarget& target, const TNoisePredictor& predictor,
                                             std::span<const double> z, std::size_t frameBits,
                                             TTermination termination) {
  const std::vector<double> G = CombinedTarget(target, predictor.coefficients).g;
  const std::vector<double> whitened = Whitened(z, predictor.coefficients);
  const int states = target.States(), half = states / 2;
  const double unreachable = std::numeric_limits<double>::infinity();
  std::vector<double> metric(states, unreachable);
  std::vector<std::vector<std::uint8_t>> history(states);
  metric[0] = 0;
  for (std::size_t k = 0; k < whitened.size(); ++k) {
    std::vector<double> nextMetric(states, unreachable);
    std::vector<std::vector<std::uint8_t>> nextHistory(states);
    for (int n = 0; n < states; ++n) {
      double candidate[2];
      for (int x = 0; x < 2; ++x) {
        std::vector<std::uint8_t> path = history[(n >> 1) + half * x];
        path.push_back(static_cast<std::uint8_t>(n & 1));
        const double d = whitened[k] - PathLevel(G, path, k);
        candidate[x] = metric[(n >> 1) + half * x] + d * d;
      }
      const int x = candidate[1] < candidate[0] ? 1 : 0;
      nextHistory[n] = history[(n >> 1) + half * x];
      nextHistory[n].push_back(static_cast<std::uint8_t>(n & 1));
      const bool knownZero = termination == TTermination::Terminated && k >= frameBits && (n & 1);
      nextMetric[n] = knownZero ? unreachable : candidate[x];
    }
    metric = std::move(nextMetric);
    history = std::move(nextHistory);
  }
  const int end = termination == TTermination::Terminated
                      ? 0
                      : static_cast<int>(std::min_element(metric.begin(), metric.end()) - metric.begin());
  history[end].resize(frameBits);
  return history[end];
}

// ---- Detection ----

struct TDetected {
  std::vector<std::uint8_t> fast, reference;
};
TDetected Detect(TNoisePredictiveDetector& detector, std::span<const double> z, std::size_t frameBits,
                 TTermination termination) {
  const TParts parts = Parts(z, detector.Order());
  // Unterminated: the data samples alone, no tail, nothing after.
  const std::span<const double> input =
      termination == TTermination::Terminated ? parts.input : parts.input.first(frameBits);
  const std::span<const double> after = termination == TTermination::Terminated ? parts.after : std::span<double>{};
  TDetected detected{std::vector<std::uint8_t>(frameBits, 2), std::vector<std::uint8_t>(frameBits, 2)};
  detector.Detect(input, parts.before, after, termination, detected.fast);
  detector.DetectReference(input, parts.before, after, termination, detected.reference);
  return detected;
}

std::string Label(const TPartialResponseTarget& target, const TNoisePredictor& predictor, TNpmlForm form,
                  std::size_t bits, TTermination termination) {
  return target.name + ", order " + std::to_string(predictor.Order()) +
         (form == TNpmlForm::Full ? ", full" : ", survivor") + ", " + std::to_string(bits) + " bits" +
         (termination == TTermination::Terminated ? "" : ", unterminated");
}

}  // namespace

// Order 0 through the table, in either form, is the plain Viterbi row: noisy
// frames and exact ties, frames whose tail crosses the metrics' renormalisation.
TEST(NoisePredictiveDetector, OrderZeroIsThePlainViterbiRow) {
  for (const TPartialResponseTarget& target : Targets()) {
    const TDetectorContext context{target, 0, {}, WhiteInputNoise(0.5)};
    const auto plain = BuildDetector("viterbi", context);
    for (const char* choice : {"npml", "npml:0:full", "npml:0:survivor"}) {
      const auto npml = BuildDetector(ParseDetectorChoice(choice), context);
      for (TTermination termination : kTerminations)
        for (std::size_t bits : {1u, 33u, 1021u, 1022u, 1024u, 3000u})
          for (int tying = 0; tying < 2; ++tying) {
            const std::size_t samples = bits + (termination == TTermination::Terminated ? target.Memory() : 0);
            std::vector<double> input =
                tying ? TyingSamples(samples, bits) : FrameSamples(target, Bits(bits, bits), 0, 0.5, bits);
            input.resize(samples);
            std::vector<std::uint8_t> expected(bits, 2), got(bits, 3);
            plain->Detect({input, expected}, termination);
            npml->Detect({input, got}, termination);
            EXPECT_EQ(got, expected) << choice << " on " << target.name << ", " << bits << " bits, tying " << tying
                                     << (termination == TTermination::Terminated ? "" : ", unterminated");
          }
    }
  }
}

// The full form against every data word of short frames: noisy frames with
// designed predictors, and quarter-grid samples with dyadic ones, where many
// paths tie exactly and the tie rule decides.
TEST(NoisePredictiveDetector, TheFullFormIsMaximumLikelihoodOnTheCombinedTarget) {
  for (const TPartialResponseTarget& target : Targets())
    for (int source = 0; source < 2; ++source) {
      std::vector<TNoisePredictor> predictors;
      if (source == 0)
        for (int order = 0; order <= 3; ++order) predictors.push_back(Designed(order));
      else predictors = DyadicPredictors();
      for (const TNoisePredictor& predictor : predictors) {
        if (target.Memory() + predictor.Order() > npml::kMaxFullMemory) continue;
        TNoisePredictiveDetector detector(target, predictor, TNpmlForm::Full);
        for (std::size_t bits = 6; bits <= 9; ++bits)
          for (std::uint64_t trial = 0; trial < 3; ++trial) {
            const std::uint64_t index = 100 * bits + trial;
            const std::size_t length = bits + target.Memory() + 2 * predictor.Order();
            const std::vector<double> z =
                source == 0 ? FrameSamples(target, Bits(bits, index), predictor.Order(), 0.3 + 0.3 * trial, index)
                            : TyingSamples(length, index);
            const TDetected detected = Detect(detector, z, bits, TTermination::Terminated);
            const std::string label = Label(target, predictor, TNpmlForm::Full, bits, TTermination::Terminated) +
                                      ", trial " + std::to_string(trial);
            EXPECT_EQ(detected.reference, BruteForceFull(target, predictor, z, bits)) << label;
            EXPECT_EQ(detected.fast, detected.reference) << label;
          }
      }
    }
}

// The survivor form against the detector that keeps whole bit histories, on
// orders past the full form's 64 states too, terminated or not.
TEST(NoisePredictiveDetector, TheSurvivorFormIsTheDetectorOfWholeSurvivorHistories) {
  for (const TPartialResponseTarget& target : Targets())
    for (int source = 0; source < 2; ++source) {
      std::vector<TNoisePredictor> predictors;
      if (source == 0)
        for (int order : {0, 1, 2, 3, 5, 8}) predictors.push_back(Designed(order));
      else predictors = DyadicPredictors();
      for (const TNoisePredictor& predictor : predictors) {
        TNoisePredictiveDetector detector(target, predictor, TNpmlForm::Survivor);
        for (TTermination termination : kTerminations)
          for (std::size_t bits : {1u, 7u, 60u, 300u})
            for (std::uint64_t trial = 0; trial < 2; ++trial) {
              const std::uint64_t index = 1000 * bits + trial + 7;
              const std::size_t length = bits + target.Memory() + 2 * predictor.Order();
              const std::vector<double> z =
                  source == 0 ? FrameSamples(target, Bits(bits, index), predictor.Order(), 0.4 + 0.4 * trial, index)
                              : TyingSamples(length, index);
              const TDetected detected = Detect(detector, z, bits, termination);
              // Unterminated, the brute force reads the data samples alone.
              const std::span<const double> read = termination == TTermination::Terminated
                                                       ? std::span<const double>(z)
                                                       : std::span<const double>(z).first(bits + predictor.Order());
              const std::string label =
                  Label(target, predictor, TNpmlForm::Survivor, bits, termination) + ", trial " + std::to_string(trial);
              EXPECT_EQ(detected.reference, BruteForceSurvivor(target, predictor, read, bits, termination)) << label;
              EXPECT_EQ(detected.fast, detected.reference) << label;
            }
      }
    }
}

// Long frames, about the renormalisation period, noisy and tying, in both forms:
// the vector passes give the scalar ones' bits.
TEST(NoisePredictiveDetector, TheVectorPassesGiveTheScalarOnesBits) {
  for (const TPartialResponseTarget& target : Targets())
    for (int order : {0, 1, 2, 4})
      for (TNpmlForm form : {TNpmlForm::Full, TNpmlForm::Survivor}) {
        if (form == TNpmlForm::Full && target.Memory() + order > npml::kMaxFullMemory) continue;
        const TNoisePredictor predictor = Designed(order);
        TNoisePredictiveDetector detector(target, predictor, form);
        for (TTermination termination : kTerminations)
          for (std::size_t bits : {1u, 1019u, 1022u, 1023u, 1024u, 5000u}) {
            const std::vector<double> noisy = FrameSamples(target, Bits(bits, bits), order, 0.5, bits);
            const std::vector<double> tying = TyingSamples(noisy.size(), bits);
            for (const std::vector<double>* z : {&noisy, &tying}) {
              const TDetected detected = Detect(detector, *z, bits, termination);
              EXPECT_EQ(detected.fast, detected.reference)
                  << Label(target, predictor, form, bits, termination) << (z == &tying ? ", tying" : "");
            }
          }
      }
}

// Five noisy frames side by side through the table (pairs, then the last one
// alone) give the bits of one after another, terminated or not.
TEST(NoisePredictiveDetector, FramesSideBySideAreDetectedAsOneByOne) {
  for (const TPartialResponseTarget& target : {NamedTarget("epr4"), NamedTarget("e2pr4")})
    for (const char* choice : {"npml:2:survivor", "npml:2:full", "npml:5:survivor", "npml:1"})
      for (TTermination termination : kTerminations) {
        constexpr int kFrames = 5, kBits = 700;
        const TDetectorContext context{target, 0, {}, TDetectorNoise{ColouredAutocorrelation(0.4)}};
        const TDetectorChoice chosen = ParseDetectorChoice(choice);
        const int order = chosen.predictorOrder;
        std::vector<std::vector<double>> z;
        std::vector<std::vector<std::uint8_t>> together(kFrames, std::vector<std::uint8_t>(kBits, 2)),
            alone(kFrames, std::vector<std::uint8_t>(kBits, 3));
        std::vector<TDetectorFrame> frames;
        for (int f = 0; f < kFrames; ++f) z.push_back(FrameSamples(target, Bits(kBits, f), order, 0.4, f));
        for (int f = 0; f < kFrames; ++f) {
          const TParts parts = Parts(z[f], order);
          const std::span<const double> input =
              termination == TTermination::Terminated ? parts.input : parts.input.first(kBits);
          frames.push_back({input, together[f], {}, parts.before, parts.after});
        }
        BuildDetector(chosen, context)->DetectSideBySide(frames, termination);
        const auto detector = BuildDetector(chosen, context);
        for (int f = 0; f < kFrames; ++f) {
          TDetectorFrame frame = frames[f];
          frame.decisions = alone[f];
          detector->Detect(frame, termination);
          EXPECT_EQ(together[f], alone[f]) << choice << " on " << target.name << ", frame " << f
                                           << (termination == TTermination::Terminated ? "" : ", unterminated");
        }
      }
}

// Without noise both forms give back the written bits, whatever the predictor.
TEST(NoisePredictiveDetector, NoiselessFramesAreDetectedExactly) {
  for (const TPartialResponseTarget& target : Targets())
    for (int order : {1, 2, 3})
      for (TNpmlForm form : {TNpmlForm::Full, TNpmlForm::Survivor}) {
        if (form == TNpmlForm::Full && target.Memory() + order > npml::kMaxFullMemory) continue;
        TNoisePredictiveDetector detector(target, Designed(order), form);
        const std::vector<std::uint8_t> written = Bits(2000, 3);
        const std::vector<double> z = FrameSamples(target, written, order, 0, 0);
        const TDetected detected = Detect(detector, z, written.size(), TTermination::Terminated);
        EXPECT_EQ(detected.fast, written) << Label(target, Designed(order), form, 2000, TTermination::Terminated);
      }
}

// On strongly coloured noise, predicting it makes far fewer errors than the
// plain detector on the same frames, in both forms.
TEST(NoisePredictiveDetector, PredictingColouredNoiseMakesFewerErrors) {
  const TPartialResponseTarget target = NamedTarget("epr4");
  constexpr int kOrder = 2;
  const TDetectorContext context{target, kOrder, {}, TDetectorNoise{ColouredAutocorrelation(0.25)}};
  const auto plain = BuildDetector("viterbi", context);
  const auto full = BuildDetector(ParseDetectorChoice("npml:2:full"), context);
  const auto survivor = BuildDetector(ParseDetectorChoice("npml:2:survivor"), context);
  long errors[3] = {};
  for (std::uint64_t frame = 0; frame < 40; ++frame) {
    const std::vector<std::uint8_t> written = Bits(1000, frame + 50);
    const std::vector<double> z = FrameSamples(target, written, kOrder, 0.25, frame + 50);
    const TParts parts = Parts(z, kOrder);
    std::vector<std::uint8_t> decided[3] = {std::vector<std::uint8_t>(1000), std::vector<std::uint8_t>(1000),
                                            std::vector<std::uint8_t>(1000)};
    plain->Detect({parts.input, decided[0]});
    full->Detect({parts.input, decided[1], {}, parts.before, parts.after});
    survivor->Detect({parts.input, decided[2], {}, parts.before, parts.after});
    for (int d = 0; d < 3; ++d)
      for (std::size_t k = 0; k < written.size(); ++k) errors[d] += decided[d][k] != written[k];
  }
  // The prediction gain is over 4 dB: a quarter of the plain detector's errors at most, the full form fewest.
  EXPECT_GT(errors[0], 1000);
  EXPECT_LT(4 * errors[1], errors[0]) << errors[1] << " against " << errors[0];
  EXPECT_LT(4 * errors[2], errors[0]) << errors[2] << " against " << errors[0];
  EXPECT_LT(errors[1], errors[2]);
}

TEST(NoisePredictiveDetector, TheFormFollowsTheOrderUnlessChosen) {
  EXPECT_EQ(DefaultNpmlForm(4, 2), TNpmlForm::Full);      // E2PR4, 64 states
  EXPECT_EQ(DefaultNpmlForm(4, 3), TNpmlForm::Survivor);  // 128 would be too many
  EXPECT_EQ(DefaultNpmlForm(3, 3), TNpmlForm::Full);
  EXPECT_EQ(DefaultNpmlForm(2, 5), TNpmlForm::Survivor);
  const TDetectorContext context{E2pr4Target(), 0, {}, TDetectorNoise{ColouredAutocorrelation(0.5)}};
  EXPECT_NO_THROW(BuildDetector(ParseDetectorChoice("npml:3"), context));
  EXPECT_NO_THROW(BuildDetector(ParseDetectorChoice("npml:2:full"), context));
  EXPECT_NO_THROW(BuildDetector(ParseDetectorChoice("npml:8:survivor"), context));
  try {
    BuildDetector(ParseDetectorChoice("npml:3:full"), context);
    ADD_FAILURE() << "a full form of 128 states was built";
  } catch (const std::invalid_argument& refusal) {
    const std::string line = refusal.what();
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find("64"), std::string::npos) << line;
  }
}

TEST(NoisePredictiveDetector, RefusesWhatItCannotRun) {
  const TPartialResponseTarget epr4 = NamedTarget("epr4");
  // No noise, or too few lags of it for the order.
  EXPECT_THROW(BuildDetector(ParseDetectorChoice("npml:1"), {epr4}), std::invalid_argument);
  EXPECT_THROW(BuildDetector(ParseDetectorChoice("npml:3"), {epr4, 0, {}, TDetectorNoise{{1.0, 0.3}}}),
               std::invalid_argument);
  EXPECT_THROW(TNoisePredictiveDetector(TPartialResponseTarget{"flat", {1}}, Designed(1), TNpmlForm::Survivor),
               std::invalid_argument);
  // The samples around the frame: at least L before, and L after a terminated one.
  for (TNpmlForm form : {TNpmlForm::Full, TNpmlForm::Survivor}) {
    TNoisePredictiveDetector detector(epr4, Designed(2), form);
    const std::vector<double> input(23, 0.0), two(2, 0.0), one(1, 0.0);
    std::vector<std::uint8_t> bits(20), unterminated(23);
    EXPECT_NO_THROW(detector.Detect(input, two, two, TTermination::Terminated, bits));
    EXPECT_NO_THROW(detector.Detect(input, two, {}, TTermination::Unterminated, unterminated));
    EXPECT_THROW(detector.Detect(input, one, two, TTermination::Terminated, bits), std::invalid_argument);
    EXPECT_THROW(detector.Detect(input, two, one, TTermination::Terminated, bits), std::invalid_argument);
    EXPECT_THROW(detector.Detect(input, {}, two, TTermination::Unterminated, unterminated), std::invalid_argument);
    EXPECT_THROW(detector.Detect(input, two, two, TTermination::Terminated, unterminated), std::invalid_argument);
    EXPECT_THROW(detector.Detect(two, two, two, TTermination::Terminated, bits), std::invalid_argument);
  }
  // Through the seam, a frame without its surroundings.
  const auto seam = BuildDetector(ParseDetectorChoice("npml:2"), {epr4, 0, {}, TDetectorNoise{{1.0, 0.3, 0.1}}});
  const std::vector<double> input(23, 0.0);
  std::vector<std::uint8_t> bits(20);
  EXPECT_THROW(seam->Detect({input, bits}), std::invalid_argument);
}
