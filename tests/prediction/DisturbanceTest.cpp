// The disturbance at a recording channel's detector input: its variance is the
// equaliser's MSE, a simulated channel shows the same correlation, and the
// predictor designed from it whitens as the theory says it must.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "channel/prediction/DisturbanceAutocorrelation.h"
#include "channel/prediction/NoisePredictor.h"
#include "channel/recording/PeakSnr.h"
#include "channel/recording/RecordingFrameMaker.h"

namespace {

struct TDesignCase {
  const char* channel;
  const char* target;  // "gpr": a generalised target of five taps
  double snrDb;
  double jitter;
  int taps;
  std::optional<double> designSnrDb;
};

TEqualizerSettings Settings(const TDesignCase& c) {
  TEqualizerSettings settings;
  settings.channel = ParseRecordingChannel(c.channel);
  if (std::string(c.target) != "gpr") settings.target = NamedTarget(c.target);
  settings.sigma = SigmaForPeakSnrDb(c.snrDb);
  settings.jitter = c.jitter;
  settings.taps = c.taps;
  if (c.designSnrDb) settings.designSigma = SigmaForPeakSnrDb(*c.designSnrDb);
  return settings;
}

std::string Label(const TDesignCase& c) {
  return std::string(c.channel) + " " + c.target + " " + std::to_string(c.snrDb) + " dB jitter " +
         std::to_string(c.jitter) + " taps " + std::to_string(c.taps);
}

const TDesignCase kDesigns[] = {
    {"lorentz:2.5", "epr4", 22, 0, 15, {}},   {"lorentz:3", "pr4", 22, 0, 15, {}},
    {"lorentz:2", "e2pr4", 18, 0.05, 11, {}}, {"lorentz:3.5", "epr4", 26, 0.1, 21, {}},
    {"tanh:2", "pr2", 20, 0.03, 15, {}},      {"erf:1.5", "pr1221", 24, 0, 9, {}},
    {"lorentz:3", "gpr", 24, 0, 15, {}},      {"lorentz:2.5", "dicode", 30, 0, 1, {}},
    {"lorentz:2.5", "epr4", 300, 0, 15, {}},  // the floored design noise decides, and the ISI
};

// The variance of the disturbance is the MSE the equaliser reports: noise, residual ISI and jitter.
TEST(DisturbanceAutocorrelation, ItsVarianceIsTheDesignsMse) {
  for (const TDesignCase& c : kDesigns) {
    const TEqualizerSettings settings = Settings(c);
    const TEqualizerDesign design = DesignEqualizer(settings);
    const std::vector<double> r = DisturbanceAutocorrelation(settings, design, 20);
    ASSERT_EQ(r.size(), 20u);
    const double floored = DesignNoiseVariance(settings) - settings.sigma * settings.sigma;
    EXPECT_NEAR(r[0], design.mse + floored * design.noiseGain, 1e-14 * design.mse) << Label(c);
    EXPECT_NEAR(r[0], design.designMse, 1e-10 * design.designMse) << Label(c);
    for (std::size_t lag = 1; lag < r.size(); ++lag) EXPECT_LT(std::fabs(r[lag]), r[0]) << Label(c) << " lag " << lag;
  }
}

// With a fixed design noise, the predictor assumes the channel the equaliser was designed for.
TEST(DisturbanceAutocorrelation, UsesTheFixedDesignNoise) {
  const TDesignCase fixed{"lorentz:2.5", "epr4", 16, 0.02, 15, 24.0};
  const TEqualizerSettings settings = Settings(fixed);
  const TEqualizerDesign design = DesignEqualizer(settings);
  const std::vector<double> r = DisturbanceAutocorrelation(settings, design, 1);
  const double designNoise = DesignNoiseVariance(settings);
  EXPECT_NEAR(designNoise, std::pow(10.0, -2.4), 1e-18);
  EXPECT_NEAR(r[0], design.mse - design.mseNoise + designNoise * design.noiseGain, 1e-14 * design.mse);
  EXPECT_NEAR(r[0], design.designMse, 1e-10 * design.designMse);
}

// Past the span of h every lag is zero, and the span holds all of it.
TEST(DisturbanceAutocorrelation, EndsWithItsSpan) {
  const TDesignCase c{"lorentz:3", "epr4", 20, 0.05, 15, {}};
  const TEqualizerSettings settings = Settings(c);
  const TEqualizerDesign design = DesignEqualizer(settings);
  const int span = DisturbanceSpan(settings, design);
  const std::vector<double> r = DisturbanceAutocorrelation(settings, design, span + 5);
  EXPECT_NE(r[static_cast<std::size_t>(span) - 1], 0.0);
  for (int lag = span; lag < span + 5; ++lag) EXPECT_EQ(r[static_cast<std::size_t>(lag)], 0.0) << lag;
  EXPECT_THROW(DisturbanceAutocorrelation(settings, design, 0), std::invalid_argument);
}

// e_k = z_k - y_k of simulated frames, away from the frame's edges (where the
// quiet medium is no random data), has the variance and correlations of R_e.
TEST(DisturbanceAutocorrelation, MatchesASimulatedChannel) {
  const TDesignCase cases[] = {{"lorentz:2.5", "epr4", 20, 0.04, 15, {}}, {"lorentz:3", "pr4", 18, 0, 15, {}}};
  constexpr int kFrameBits = 4096, kFrames = 60, kEdge = 200, kLags = 4;
  for (const TDesignCase& c : cases) {
    const TEqualizerSettings equalizer = Settings(c);
    TRecordingFrameSettings settings;
    settings.channel = equalizer.channel;
    settings.design = DesignEqualizer(equalizer);
    settings.sigma = equalizer.sigma;
    settings.jitter = c.jitter;
    settings.frameBits = kFrameBits;
    settings.seed = 29;
    settings.snrMilliDb = std::lround(c.snrDb * 1000);
    TRecordingFrameMaker maker(settings);
    const std::vector<double>& g = settings.design.target.g;
    std::vector<double> sums(kLags, 0.0);
    long count = 0;
    std::vector<std::uint8_t> written(kFrameBits);
    std::vector<double> z(kFrameBits + maker.Memory()), e(kFrameBits);
    for (std::uint64_t frame = 0; frame < kFrames; ++frame) {
      maker.Make(frame, written, z);
      for (int k = kEdge - kLags; k < kFrameBits - kEdge; ++k) {
        double y = 0;
        for (std::size_t i = 0; i < g.size(); ++i) y += g[i] * (2.0 * written[k - i] - 1) / 2;
        e[k] = z[k] - y;
      }
      for (int k = kEdge; k < kFrameBits - kEdge; ++k, ++count)
        for (int lag = 0; lag < kLags; ++lag) sums[lag] += e[k] * e[k - lag];
    }
    const std::vector<double> r = DisturbanceAutocorrelation(equalizer, settings.design, kLags);
    // About 2.3e5 samples: the estimates' spread is below 1 % of R_e(0).
    EXPECT_NEAR(sums[0] / count, r[0], 0.03 * r[0]) << Label(c);
    for (int lag = 1; lag < kLags; ++lag)
      EXPECT_NEAR(sums[lag] / sums[0], r[lag] / r[0], 0.03) << Label(c) << " lag " << lag;
  }
}

// The prediction error is orthogonal to the L samples it was predicted from,
// E[w_k e_{k-i}] = R_e(i) - sum_j p_j R_e(i - j) = 0, and its variance is sigma_w^2.
TEST(WhitenedAutocorrelation, IsOrthogonalToThePastItPredictsFrom) {
  for (const TDesignCase& c : kDesigns) {
    const TEqualizerSettings settings = Settings(c);
    const TEqualizerDesign design = DesignEqualizer(settings);
    const std::vector<double> r = DisturbanceAutocorrelation(settings, design, 20);
    for (int order = 1; order <= kMaxPredictorOrder; ++order) {
      TNoisePredictor predictor;
      try {
        predictor = DesignNoisePredictor(r, order);
      } catch (const TIllConditionedPredictor&) {
        continue;  // a nearly noiseless disturbance is too predictable at some orders
      }
      const std::vector<double>& p = predictor.coefficients;
      for (int i = 1; i <= order; ++i) {
        double cross = r[static_cast<std::size_t>(i)];
        for (int j = 1; j <= order; ++j) cross -= p[j - 1] * r[static_cast<std::size_t>(std::abs(i - j))];
        EXPECT_NEAR(cross, 0, 1e-12 * r[0]) << Label(c) << " order " << order << " i " << i;
      }
      const std::vector<double> whitened = WhitenedAutocorrelation(r, p);
      ASSERT_EQ(whitened.size(), r.size() - static_cast<std::size_t>(order));
      EXPECT_NEAR(whitened[0], predictor.errorVariance, 1e-12 * r[0]) << Label(c) << " order " << order;
    }
  }
}

// A first-order autoregressive disturbance whitened by its own predictor is white with the innovation's variance.
TEST(WhitenedAutocorrelation, WhitensAnAutoregressiveProcessCompletely) {
  std::vector<double> r;
  for (int l = 0; l < 12; ++l) r.push_back(std::pow(0.7, l) / (1 - 0.49));
  const std::vector<double> whitened = WhitenedAutocorrelation(r, {0.7});
  EXPECT_NEAR(whitened[0], 1, 1e-14);
  for (std::size_t lag = 1; lag < whitened.size(); ++lag) EXPECT_NEAR(whitened[lag], 0, 1e-14) << lag;
  EXPECT_EQ(WhitenedAutocorrelation(r, {}), r);
  EXPECT_THROW(WhitenedAutocorrelation({1, 0.5}, {0.1, 0.2}), std::invalid_argument);
}

// (1/4) exp of the integral of ln(sigma^2 / (S(f) + sigma^2)) over a period, S = |P(f)|^2:
// the MMSE of a decision-feedback equaliser, which no linear equaliser and
// predictor can beat and which a long predictor behind many taps approaches
// slowly (order 100 behind 63 taps: PR4 at Ds 2.5 still 2 % above it).
double SalzLimit(const TRecordingChannel& channel, double sigma) {
  const TSampledResponse p = SampledBitResponse(channel);
  constexpr int kPoints = 8192;
  double integral = 0;
  for (int n = 0; n < kPoints; ++n) {
    const double f = (n + 0.5) / kPoints - 0.5;
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < p.values.size(); ++i)
      sum += p.values[i] * std::polar(1.0, -2 * M_PI * f * static_cast<double>(p.first + static_cast<long>(i)));
    integral += std::log(sigma * sigma / (std::norm(sum) + sigma * sigma)) / kPoints;
  }
  return std::exp(integral) / 4;
}

TEST(NoisePredictorDesign, ApproachesTheSalzLimitFromAbove) {
  const TDesignCase cases[] = {{"lorentz:2.5", "pr4", 22, 0, 63, {}},
                               {"lorentz:3", "epr4", 22, 0, 63, {}},
                               {"lorentz:2", "e2pr4", 18, 0, 63, {}}};
  for (const TDesignCase& c : cases) {
    const TEqualizerSettings settings = Settings(c);
    const TEqualizerDesign design = DesignEqualizer(settings);
    const std::vector<double> r = DisturbanceAutocorrelation(settings, design, kMaxPredictorOrder + 1);
    const double limit = SalzLimit(settings.channel, settings.sigma);
    double previous = r[0];
    for (int order = 1; order <= kMaxPredictorOrder; ++order) {
      const double variance = DesignNoisePredictor(r, order).errorVariance;
      EXPECT_LE(variance, previous * (1 + 1e-12)) << Label(c) << " order " << order;
      previous = variance;
    }
    // The limit needs unending taps and predictor: order 8 behind 63 taps closes
    // 76 ... 86 % of the gap from the equaliser's MSE, and never passes it.
    EXPECT_GT(previous, limit) << Label(c);
    EXPECT_LT(previous - limit, 0.25 * (r[0] - limit)) << Label(c);
  }
}

}  // namespace
