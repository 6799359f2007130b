#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "channel/recording/Equalizer.h"
#include "channel/recording/PeakSnr.h"

namespace {

TRecordingChannel Channel(TTransitionShape shape, double density) { return {shape, density, 0, 64}; }

TEqualizerSettings Settings(TRecordingChannel channel, std::optional<TPartialResponseTarget> target, int taps,
                            double snrDb, double jitter = 0) {
  TEqualizerSettings settings;
  settings.channel = channel;
  settings.target = std::move(target);
  settings.taps = taps;
  settings.sigma = SigmaForPeakSnrDb(snrDb);
  settings.jitter = jitter;
  return settings;
}

// The design's equations written out from the sampled responses, apart from the library's own.
struct TDesignEquations {
  explicit TDesignEquations(const TEqualizerSettings& settings)
      : p(SampledBitResponse(settings.channel)), q(SampledTransitionSlope(settings.channel)) {
    const int n = settings.taps;
    const double designSigma = settings.designSigma.value_or(settings.sigma);
    r = Eigen::MatrixXd(n, n);
    for (int j = 0; j < n; ++j)
      for (int l = 0; l < n; ++l) {
        double sum = 0;
        for (long m = p.first; m < p.first + long(p.values.size()); ++m) sum += p.At(m) * p.At(m + j - l);
        for (long m = q.first; m < q.first + long(q.values.size()); ++m)
          sum += settings.jitter * settings.jitter / 2 * q.At(m) * q.At(m + j - l);
        r(j, l) = sum + (j == l ? designSigma * designSigma : 0.0);
      }
  }
  Eigen::VectorXd C(const std::vector<double>& g, int delay) const {
    Eigen::VectorXd c = Eigen::VectorXd::Zero(r.rows());
    for (int j = 0; j < r.rows(); ++j)
      for (std::size_t i = 0; i < g.size(); ++i) c[j] += g[i] * p.At(delay + long(i) - j) / 2;
    return c;
  }
  // The least MSE of a fixed target at one delay: |g|^2/4 - c'R^-1 c.
  double Mse(const std::vector<double>& g, int delay) const {
    const Eigen::VectorXd c = C(g, delay);
    double power = 0;
    for (double gi : g) power += gi * gi / 4;
    return power - c.dot(r.ldlt().solve(c));
  }
  TSampledResponse p, q;
  Eigen::MatrixXd r;
};

// f = w * p, the equalised bit response, at index l.
double Equalised(const TEqualizerDesign& design, const TSampledResponse& p, long l) {
  double f = 0;
  for (long j = 0; j < long(design.taps.size()); ++j) f += design.taps[j] * p.At(l - j);
  return f;
}

struct TDesignCase {
  const char* name;
  TEqualizerSettings settings;
};

std::string CaseName(const testing::TestParamInfo<TDesignCase>& info) { return info.param.name; }

const std::vector<TDesignCase>& DesignCases() {
  static const std::vector<TDesignCase> cases{
      {"LorentzEpr4", Settings(Channel(TTransitionShape::Lorentz, 2.5), NamedTarget("epr4"), 15, 22)},
      {"LorentzPr4", Settings(Channel(TTransitionShape::Lorentz, 1.5), NamedTarget("pr4"), 11, 18)},
      {"LorentzE2pr4Jitter", Settings(Channel(TTransitionShape::Lorentz, 3.0), NamedTarget("e2pr4"), 21, 26, 0.05)},
      {"TanhPr2", Settings(Channel(TTransitionShape::Tanh, 2), NamedTarget("pr2"), 15, 20)},
      {"ErfPr1221Jitter", Settings(Channel(TTransitionShape::Erf, 1.5), NamedTarget("pr1221"), 9, 24, 0.08)},
      {"LorentzGpr5", Settings(Channel(TTransitionShape::Lorentz, 2.5), std::nullopt, 15, 22)},
      {"TanhGpr3Jitter", Settings(Channel(TTransitionShape::Tanh, 2.5), std::nullopt, 13, 20, 0.04)},
  };
  return cases;
}

class EqualizerDesign : public testing::TestWithParam<TDesignCase> {};

// The taps solve R w = c(delay) for the target the design reports.
TEST_P(EqualizerDesign, TapsSolveTheNormalEquations) {
  const TEqualizerSettings& settings = GetParam().settings;
  const TEqualizerDesign design = DesignEqualizer(settings);
  const TDesignEquations equations(settings);
  ASSERT_EQ(design.taps.size(), std::size_t(settings.taps));
  const Eigen::VectorXd w = Eigen::Map<const Eigen::VectorXd>(design.taps.data(), settings.taps);
  const Eigen::VectorXd residual = equations.r * w - equations.C(design.target.g, design.delay);
  EXPECT_LT(residual.cwiseAbs().maxCoeff(), 1e-12);
}

// At the design noise, the MSE parts add up to |g|^2/4 - c'w, the least MSE of the search.
TEST_P(EqualizerDesign, MseSplitSumsToTheDesignMse) {
  const TEqualizerSettings& settings = GetParam().settings;
  const TEqualizerDesign design = DesignEqualizer(settings);
  const TDesignEquations equations(settings);
  EXPECT_NEAR(design.mse, design.mseNoise + design.mseIsi + design.mseJitter, 1e-15);
  EXPECT_NEAR(design.mse, design.designMse, 1e-12);
  EXPECT_NEAR(design.designMse, equations.Mse(design.target.g, design.delay), 1e-12);
  EXPECT_DOUBLE_EQ(design.mseNoise, settings.sigma * settings.sigma * design.noiseGain);
  EXPECT_EQ(design.mseJitter > 0, settings.jitter > 0);
  EXPECT_GT(design.mseIsi, 0.0);
}

// No other delay in the searched range does better (the tie rule has a test of its own).
TEST_P(EqualizerDesign, DelayIsTheBestOfEvery) {
  const TEqualizerSettings& settings = GetParam().settings;
  const TEqualizerDesign design = DesignEqualizer(settings);
  const TDesignEquations equations(settings);
  const int length = int(design.target.g.size());
  const int kt = settings.channel.truncation;
  for (int delay = -kt - length; delay <= kt + 2 + settings.taps; ++delay) {
    const double mse = equations.Mse(design.target.g, delay);
    EXPECT_GE(mse, design.designMse - 1e-13) << "delay " << delay;
  }
}

TEST_P(EqualizerDesign, ReportFollowsTheTaps) {
  const TEqualizerSettings& settings = GetParam().settings;
  const TEqualizerDesign design = DesignEqualizer(settings);
  double noiseGain = 0;
  for (double w : design.taps) noiseGain += w * w;
  EXPECT_DOUBLE_EQ(design.noiseGain, noiseGain);
  EXPECT_DOUBLE_EQ(design.noiseEnhancementDb, 10 * std::log10(noiseGain));
  EXPECT_DOUBLE_EQ(design.snrLossDb, 10 * std::log10(design.mse / (settings.sigma * settings.sigma)));
  EXPECT_DOUBLE_EQ(design.snrDetEffDb, 10 * std::log10(design.target.SignalPower() / design.mse));
  EXPECT_DOUBLE_EQ(design.noiseCorrelation[0], 1.0);
  for (std::size_t lag = 1; lag < 5; ++lag) {
    double sum = 0;
    for (std::size_t j = 0; j + lag < design.taps.size(); ++j) sum += design.taps[j] * design.taps[j + lag];
    EXPECT_NEAR(design.noiseCorrelation[lag], sum / noiseGain, 1e-15) << "lag " << lag;
  }
  // The residual ISI from the equalised bit response itself.
  const TSampledResponse p = SampledBitResponse(settings.channel);
  double isi = 0;
  for (long l = p.first - 10; l < p.first + long(p.values.size()) + settings.taps + 10; ++l) {
    const long i = l - design.delay;
    const double want = i >= 0 && i < long(design.target.g.size()) ? design.target.g[i] / 2 : 0.0;
    isi += (Equalised(design, p, l) - want) * (Equalised(design, p, l) - want);
  }
  EXPECT_NEAR(design.mseIsi, isi, 1e-14);
}

// The design of a target (of length L) against the generalised one of the same length at the same settings.
TEST_P(EqualizerDesign, GeneralisedTargetIsMonicAndNoWorse) {
  TEqualizerSettings settings = GetParam().settings;
  const int length = settings.target ? int(settings.target->g.size()) : settings.generalisedLength;
  const TEqualizerDesign fixed = settings.target ? DesignEqualizer(settings) : TEqualizerDesign{};
  settings.target.reset();
  settings.generalisedLength = length;
  const TEqualizerDesign generalised = DesignEqualizer(settings);
  ASSERT_EQ(generalised.target.g.size(), std::size_t(length));
  EXPECT_EQ(generalised.target.g[0], 1.0);
  EXPECT_EQ(generalised.target.name, "gpr" + std::to_string(length));
  if (!fixed.taps.empty()) {
    EXPECT_LE(generalised.designMse, fixed.designMse + 1e-15);
  }
  // The same target, given as a fixed one, gives the same taps and MSE.
  settings.target = generalised.target;
  const TEqualizerDesign again = DesignEqualizer(settings);
  EXPECT_EQ(again.delay, generalised.delay);
  EXPECT_NEAR(again.designMse, generalised.designMse, 1e-12);
  for (std::size_t j = 0; j < again.taps.size(); ++j) EXPECT_NEAR(again.taps[j], generalised.taps[j], 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, EqualizerDesign, testing::ValuesIn(DesignCases()), CaseName);

// Lorentzian bit responses are odd about t = T/2 at phase 0, and PR4 is odd too:
// with N - m odd the best delays come in mirror pairs delta, N - m - delta of equal
// MSE (to rounding), and the smaller one is chosen.
TEST(EqualizerDelay, MirrorTieGoesToTheSmallerDelay) {
  for (int taps : {7, 15, 21}) {
    const TEqualizerSettings settings = Settings(Channel(TTransitionShape::Lorentz, 2.5), NamedTarget("pr4"), taps, 22);
    const TEqualizerDesign design = DesignEqualizer(settings);
    const int mirror = taps - 2 - design.delay;
    EXPECT_LT(design.delay, mirror) << taps << " taps";
    EXPECT_NEAR(TDesignEquations(settings).Mse(design.target.g, mirror), design.designMse, 1e-15) << taps << " taps";
  }
}

// erf at Ds = 0.05 settles within a bit: p = 1/2 (1 + D) exactly, the duobinary target itself.
TEST(EqualizerIdeal, ChannelThatIsItsTargetNeedsOneTap) {
  const TRecordingChannel channel = Channel(TTransitionShape::Erf, 0.05);
  const TPartialResponseTarget duobinary{"duobinary", {1, 1}};
  const TEqualizerDesign design = DesignEqualizer(Settings(channel, duobinary, 9, 80));
  EXPECT_EQ(design.delay, 0);
  EXPECT_NEAR(design.taps[0], 1.0, 1e-7);
  for (std::size_t j = 1; j < design.taps.size(); ++j) EXPECT_NEAR(design.taps[j], 0.0, 1e-7);
  EXPECT_LT(design.mseIsi, 1e-14);
  TEqualizerSettings generalised = Settings(channel, std::nullopt, 9, 80);
  generalised.generalisedLength = 2;
  const TEqualizerDesign found = DesignEqualizer(generalised);
  EXPECT_NEAR(found.target.g[1], 1.0, 1e-5);
  EXPECT_LT(found.designMse, 1e-7);
}

// More taps at high SNR: the equalised response approaches the target.
TEST(EqualizerIdeal, ManyTapsApproachTheTarget) {
  const TRecordingChannel channel = Channel(TTransitionShape::Lorentz, 2.5);
  double previousIsi = 1;
  for (int taps : {7, 15, 31, 63}) {
    const TEqualizerDesign design = DesignEqualizer(Settings(channel, NamedTarget("epr4"), taps, 60));
    EXPECT_LT(design.mseIsi, previousIsi) << taps << " taps";
    previousIsi = design.mseIsi;
    if (taps == 63) {
      const TSampledResponse p = SampledBitResponse(channel);
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Equalised(design, p, design.delay + i), design.target.g[i] / 2, 1e-3) << "i = " << i;
    }
  }
  EXPECT_LT(previousIsi, 1e-6);
}

TEST(EqualizerIdeal, Pr4AtLowDensityHasTinyIsi) {
  const TEqualizerDesign design =
      DesignEqualizer(Settings(Channel(TTransitionShape::Lorentz, 1.0), NamedTarget("pr4"), 15, 40));
  EXPECT_LT(design.mseIsi, 1e-4 * design.target.SignalPower());
  EXPECT_LT(design.mseIsi, design.mseNoise);
}

// The MMSE design shrinks the signal at low SNR: Lorentzian Ds 0.25, dicode,
// SNR_p 10 dB, 15 taps has a main tap of 0.706, not 1.
TEST(EqualizerBias, LowSnrShrinksTheMainTap) {
  const TEqualizerDesign design =
      DesignEqualizer(Settings(Channel(TTransitionShape::Lorentz, 0.25), NamedTarget("dicode"), 15, 10));
  double mainTap = 0;
  for (double w : design.taps) mainTap = std::max(mainTap, std::abs(w));
  EXPECT_NEAR(mainTap, 0.706, 5e-4);
}

// Sampling on the transition centres (phase 0) beats phase 1/2 for the (1 - D)(1 + D)^n
// targets on the Lorentzian, by 0.15 ... 3.6 dB of MSE.
TEST(EqualizerPhase, TransitionCentresBeatHalfwaySamples) {
  for (double density : {1.5, 2.5, 3.5})
    for (const char* target : {"pr4", "epr4", "e2pr4"})
      for (int taps : {11, 15}) {
        TRecordingChannel halfway = Channel(TTransitionShape::Lorentz, density);
        halfway.phase = 0.5;
        const double centred =
            DesignEqualizer(Settings(Channel(TTransitionShape::Lorentz, density), NamedTarget(target), taps, 24)).mse;
        const double worse = DesignEqualizer(Settings(halfway, NamedTarget(target), taps, 24)).mse;
        const double lossDb = 10 * std::log10(worse / centred);
        EXPECT_GT(lossDb, 0.1) << density << " " << target << " " << taps;
        EXPECT_LT(lossDb, 3.7) << density << " " << target << " " << taps;
      }
}

// Kt = 64 truncates the Lorentzian's slow tail; the taps hardly notice against Kt = 2000.
TEST(EqualizerTruncation, TapsAgreeWithALongResponse) {
  TEqualizerSettings settings = Settings(Channel(TTransitionShape::Lorentz, 3.5), NamedTarget("e2pr4"), 15, 26);
  const TEqualizerDesign short64 = DesignEqualizer(settings);
  settings.channel.truncation = 2000;
  const TEqualizerDesign long2000 = DesignEqualizer(settings);
  EXPECT_EQ(short64.delay, long2000.delay);
  for (std::size_t j = 0; j < short64.taps.size(); ++j) EXPECT_NEAR(short64.taps[j], long2000.taps[j], 1e-6);
  EXPECT_NEAR(short64.mse, long2000.mse, 1e-8);
}

// Noiseless operation: the design noise is floored, the loss is unbounded, nothing is NaN.
TEST(EqualizerIdeal, NoiselessDesignIsFinite) {
  TEqualizerSettings settings = Settings(Channel(TTransitionShape::Lorentz, 3.5), NamedTarget("e2pr4"), 31, 0);
  settings.sigma = 0;
  const TEqualizerDesign design = DesignEqualizer(settings);
  for (double w : design.taps) EXPECT_TRUE(std::isfinite(w));
  EXPECT_EQ(design.mseNoise, 0.0);
  EXPECT_TRUE(std::isinf(design.snrLossDb));
  EXPECT_TRUE(std::isfinite(design.snrDetEffDb));
}

// Smooth steps at a high density have no energy left near the Nyquist frequency:
// R is singular without noise, and zero forcing (design sigma 0) cannot be solved.
class EqualizerIllConditioned : public testing::TestWithParam<TRecordingChannel> {};

TEST_P(EqualizerIllConditioned, ZeroForcingThrows) {
  TEqualizerSettings settings = Settings(GetParam(), NamedTarget("pr2"), 63, 30);
  settings.designSigma = 0;
  try {
    DesignEqualizer(settings);
    ADD_FAILURE() << "no exception";
  } catch (const TIllConditionedDesign& error) {
    EXPECT_NE(std::string(error.what()).find("condition"), std::string::npos) << error.what();
  }
  // The same channel designed for its noise, or noiseless with the floored design noise, is well posed.
  settings.designSigma.reset();
  EXPECT_NO_THROW(DesignEqualizer(settings));
  settings.sigma = 0;
  EXPECT_NO_THROW(DesignEqualizer(settings));
}

INSTANTIATE_TEST_SUITE_P(Channels, EqualizerIllConditioned,
                         testing::Values(Channel(TTransitionShape::Tanh, 10), Channel(TTransitionShape::Erf, 8),
                                         Channel(TTransitionShape::Erf, 4)));

TEST(EqualizerDesignSigma, FixedDesignSigmaIsUsedAtTheOperatingPoint) {
  TEqualizerSettings settings = Settings(Channel(TTransitionShape::Lorentz, 2.5), NamedTarget("epr4"), 15, 22);
  const TEqualizerDesign operating = DesignEqualizer(settings);
  settings.designSigma = SigmaForPeakSnrDb(30);
  const TEqualizerDesign fixed = DesignEqualizer(settings);
  const TDesignEquations equations(settings);
  const Eigen::VectorXd w = Eigen::Map<const Eigen::VectorXd>(fixed.taps.data(), 15);
  EXPECT_LT((equations.r * w - equations.C(fixed.target.g, fixed.delay)).cwiseAbs().maxCoeff(), 1e-12);
  // Reported at the operating noise: worse than the design made for it.
  EXPECT_GT(fixed.mse, operating.mse);
  EXPECT_NEAR(fixed.mse, fixed.mseNoise + fixed.mseIsi + fixed.mseJitter, 1e-15);
}

struct TBadSettings {
  const char* name;
  std::function<void(TEqualizerSettings&)> change;
};

class EqualizerRejects : public testing::TestWithParam<TBadSettings> {};

TEST_P(EqualizerRejects, WithOneLineForTheUser) {
  TEqualizerSettings settings = Settings(Channel(TTransitionShape::Lorentz, 2.5), NamedTarget("epr4"), 15, 22);
  GetParam().change(settings);
  try {
    DesignEqualizer(settings);
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    EXPECT_FALSE(std::string(error.what()).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, EqualizerRejects,
    testing::Values(
        TBadSettings{"NoTaps", [](TEqualizerSettings& s) { s.taps = 0; }},
        TBadSettings{"TooManyTaps", [](TEqualizerSettings& s) { s.taps = 64; }},
        TBadSettings{"GeneralisedTooShort", [](TEqualizerSettings& s) { s.target.reset(), s.generalisedLength = 1; }},
        TBadSettings{"GeneralisedTooLong", [](TEqualizerSettings& s) { s.target.reset(), s.generalisedLength = 6; }},
        TBadSettings{"NegativeJitter", [](TEqualizerSettings& s) { s.jitter = -0.01; }},
        TBadSettings{"NanJitter", [](TEqualizerSettings& s) { s.jitter = NAN; }},
        TBadSettings{"NegativeSigma", [](TEqualizerSettings& s) { s.sigma = -1; }},
        TBadSettings{"NegativeDesignSigma", [](TEqualizerSettings& s) { s.designSigma = -0.1; }},
        TBadSettings{"ZeroDensity", [](TEqualizerSettings& s) { s.channel.density = 0; }},
        TBadSettings{"DensityAboveTen", [](TEqualizerSettings& s) { s.channel.density = 10.5; }},
        TBadSettings{"NotMonic",
                     [](TEqualizerSettings& s) {
                       s.target->g = {2, 1, -1};
                     }},
        TBadSettings{"TargetTooLong", [](TEqualizerSettings& s) { s.target->g = {1, 1, 1, 1, 1, 1}; }}),
    [](const testing::TestParamInfo<TBadSettings>& info) { return std::string(info.param.name); });

// A noise or jitter that is no finite number is said to be one, not called negative.
TEST(EqualizerSettings, NoiseAndJitterAreRefusedWithTheirRule) {
  struct TCase {
    std::function<void(TEqualizerSettings&)> change;
    const char* message;
  };
  const TCase cases[] = {
      {[](TEqualizerSettings& s) { s.jitter = INFINITY; }, "the transition jitter sigma_j/T must be a finite number"},
      {[](TEqualizerSettings& s) { s.jitter = NAN; }, "the transition jitter sigma_j/T must be a finite number"},
      {[](TEqualizerSettings& s) { s.jitter = -0.01; }, "the transition jitter sigma_j/T must be >= 0"},
      {[](TEqualizerSettings& s) { s.sigma = -INFINITY; }, "the noise sigma must be a finite number"},
      {[](TEqualizerSettings& s) { s.sigma = -1; }, "the noise sigma must be >= 0"},
      {[](TEqualizerSettings& s) { s.designSigma = INFINITY; }, "the design sigma must be a finite number"},
      {[](TEqualizerSettings& s) { s.designSigma = -0.1; }, "the design sigma must be >= 0"},
  };
  for (const TCase& c : cases) {
    TEqualizerSettings settings = Settings(Channel(TTransitionShape::Lorentz, 2.5), NamedTarget("epr4"), 15, 22);
    c.change(settings);
    try {
      DesignEqualizer(settings);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// Equalize applies the taps to read-back samples: on a noiseless frame, z_k is
// sum_i x_i f_{k+delay-i} with f = w * p, the equalised bit response.
TEST(Equalize, AppliesTheTapsAtTheDelay) {
  const TRecordingChannel channel = Channel(TTransitionShape::Lorentz, 2.5);
  const TEqualizerDesign design = DesignEqualizer(Settings(channel, NamedTarget("epr4"), 15, 22));
  const TSampledResponse p = SampledBitResponse(channel);
  const std::vector<std::uint8_t> c{1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0};
  const long firstSample = design.delay - 14;  // just what the taps reach
  std::vector<double> r(c.size() + 14);
  ReadBack(p, c, firstSample, r);
  std::vector<double> z(c.size());
  Equalize(design, r, firstSample, z);
  const long reach = 64 + 2 + 15;
  for (long k = 0; k < long(z.size()); ++k) {
    double expected = 0;
    for (long i = k + design.delay - reach - 20; i <= k + design.delay + reach + 20; ++i) {
      const double x = i >= 0 && i < long(c.size()) ? 2.0 * c[i] - 1 : -1.0;
      expected += x * Equalised(design, p, k + design.delay - i);
    }
    EXPECT_NEAR(z[k], expected, 1e-12) << "k = " << k;
  }
  const std::vector<double> lateStart(r.begin() + 1, r.end()), earlyEnd(r.begin(), r.end() - 1);
  EXPECT_THROW(Equalize(design, lateStart, firstSample + 1, z), std::invalid_argument);
  EXPECT_THROW(Equalize(design, earlyEnd, firstSample, z), std::invalid_argument);
}

// The figures of the usual operating point, for the record: Lorentzian Ds 2.5, EPR4, 15 taps, SNR_p 22 dB.
TEST(EqualizerFigures, LorentzEpr4At22Db) {
  const TEqualizerDesign design =
      DesignEqualizer(Settings(Channel(TTransitionShape::Lorentz, 2.5), NamedTarget("epr4"), 15, 22));
  std::ostringstream taps;
  for (double w : design.taps) taps << (taps.tellp() > 0 ? " " : "") << w;
  std::ostringstream rho;
  for (double r : design.noiseCorrelation) rho << (rho.tellp() > 0 ? " " : "") << r;
  RecordProperty("delay", design.delay);
  RecordProperty("taps", taps.str());
  RecordProperty("noise_gain", std::to_string(design.noiseGain));
  RecordProperty("ne_db", std::to_string(design.noiseEnhancementDb));
  RecordProperty("mse", std::to_string(design.mse));
  RecordProperty("mse_noise", std::to_string(design.mseNoise));
  RecordProperty("mse_isi", std::to_string(design.mseIsi));
  RecordProperty("snr_loss_db", std::to_string(design.snrLossDb));
  RecordProperty("snr_det_eff_db", std::to_string(design.snrDetEffDb));
  RecordProperty("rho", rho.str());
  std::cout << "delay " << design.delay << "\ntaps " << taps.str() << "\nnoise gain " << design.noiseGain << " ("
            << design.noiseEnhancementDb << " dB)\nMSE " << design.mse << " = noise " << design.mseNoise << " + ISI "
            << design.mseIsi << " + jitter " << design.mseJitter << "\nSNR loss " << design.snrLossDb
            << " dB, SNR_det,eff " << design.snrDetEffDb << " dB\nrho " << rho.str() << "\n";
  // Near BER 1e-4 the MSE lies 13-16 dB below E[y^2]; the noise dominates the ISI.
  EXPECT_GT(design.snrDetEffDb, 10.0);
  EXPECT_LT(design.snrDetEffDb, 20.0);
  EXPECT_GT(design.mseNoise, design.mseIsi);
}

}  // namespace
