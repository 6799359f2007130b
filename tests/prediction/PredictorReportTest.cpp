// The figures that judge a noise predictor: the event figure against least
// distances and a hand-worked coloured case, the unequalised channel's bound
// against an independent distance search, and the report's consistency.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "channel/prediction/DisturbanceAutocorrelation.h"
#include "channel/prediction/ErrorPatterns.h"
#include "channel/prediction/EventFigure.h"
#include "channel/prediction/PredictorReport.h"
#include "channel/recording/PeakSnr.h"
#include "channel/targets/GaussianTail.h"
#include "channel/targets/TargetDistance.h"

namespace {

// The expected count is 3^(bits-1), that is 1, 3 and 81: the first entry is fixed at 1 and three
// choices remain for each later bit. Fixing the sign loses nothing, since a negated pattern has
// the same distance and event figure.
TEST(ErrorPatterns, AreEveryPatternUpToTheLengthOnce) {
  for (int bits : {1, 2, 5}) {
    std::vector<std::vector<int>> seen;
    ForEachErrorPattern(bits, [&](const std::vector<int>& eps) { seen.push_back(eps); });
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(std::pow(3, bits - 1))) << bits;
    for (std::size_t a = 0; a < seen.size(); ++a) {
      EXPECT_EQ(seen[a][0], 1);
      for (std::size_t b = a + 1; b < seen.size(); ++b) EXPECT_NE(seen[a], seen[b]);
    }
  }
}

// In white noise of variance sigma^2, eta = |s|^2 / sigma^2: the least is d^2_min / sigma^2.
TEST(EventFigure, InWhiteNoiseIsTheLeastDistanceOverTheVariance) {
  for (const char* name : {"dicode", "pr4", "epr4", "e2pr4", "pr2", "pr1221"}) {
    const TPartialResponseTarget target = NamedTarget(name);
    // White noise has no correlation beyond lag 0, but the zeros must be there: the figure needs a
    // lag for each sample the longest event spans.
    std::vector<double> white(20, 0.0);
    white[0] = 0.04;
    // Both searches must cover patterns of the same length, or the two minima could belong to
    // different sets of events.
    const double d2 = FindTargetMinimumDistance(target, kEventPatternBits).distanceSquared;
    EXPECT_NEAR(LeastEventFigure(target.g, white), d2 / 0.04, 1e-12 * d2 / 0.04) << name;
    // The event SNR is eta / 4 in decibels, hence 0.16 = 4 * 0.04. A d^2 of 2 would give eta = 50
    // and 10 log10(12.5) = 10.97 dB.
    EXPECT_NEAR(EventSnrDb(LeastEventFigure(target.g, white)), 10 * std::log10(d2 / 0.16), 1e-12) << name;
  }
}

// The dicode target's one-bit error s = (1, -1) in noise of R(0) = 1, R(1) = rho:
// eta = |s|^4 / (s'Rs) = 4 / (2 - 2 rho). Correlated noise with rho > 0 is kind
// to this event, anti-correlated noise unkind.
TEST(EventFigure, WeighsAnEventByTheNoiseAlongIt) {
  // The three values give eta = 4 / 2.8 = 1.43, 4 / 2 = 2 and 4 / 1.4 = 2.86.
  for (double rho : {-0.4, 0.0, 0.3}) {
    const std::vector<double> r{1, rho};
    EXPECT_NEAR(LeastEventFigure({1, -1}, r, 1), 4 / (2 - 2 * rho), 1e-15) << rho;
  }
  // An event spans taps + bits - 1 samples and needs as many lags. Here that is 2 with one lag
  // given, and in the next call 3 + 8 - 1 = 10 with nine given.
  EXPECT_THROW(LeastEventFigure({1, -1}, {1.0}, 1), std::invalid_argument);
  EXPECT_THROW(LeastEventFigure({1, 0, -1}, std::vector<double>(9, 0.1), 8), std::invalid_argument);
}

// The bound's least distance is that of the target 2p (the dibit) by the
// targets' own search, and its SNR puts Q(d_min / (2 sigma)) at 1e-4.
TEST(ChannelDistanceBound, IsTheDibitsLeastDistanceAtTheBoundsErrorRate) {
  for (const char* name : {"lorentz:1.5", "lorentz:2.5", "lorentz:3.5", "tanh:2", "erf:1.5"}) {
    const TRecordingChannel channel = ParseRecordingChannel(name);
    const TSampledResponse p = SampledBitResponse(channel);
    TPartialResponseTarget dibit{"2p", {}};
    for (double v : p.values) dibit.g.push_back(2 * v);
    const TChannelDistanceBound bound = FindChannelDistanceBound(channel);
    const double searched = FindTargetMinimumDistance(dibit, 8).distanceSquared;
    EXPECT_NEAR(bound.distanceSquared, searched, 1e-12 * searched) << name;
    // The energy of 2p is the squared distance of a lone bit error, so the minimum over patterns
    // cannot exceed it.
    double energy = 0;
    for (double v : p.values) energy += 4 * v * v;
    EXPECT_LE(bound.distanceSquared, energy * (1 + 1e-12)) << name << ": a single error is one of the patterns";
    // This runs the bound backwards, from its SNR to sigma and on to the error rate. Q(x) = 1e-4
    // at x = 3.719, so sigma must be d_min / 7.438; for d^2_min = 2 that is an SNR of 14.42 dB.
    const double sigma = SigmaForPeakSnrDb(bound.snrDb);
    EXPECT_NEAR(GaussianTail(std::sqrt(bound.distanceSquared) / (2 * sigma)), 1e-4, 1e-12) << name;
  }
}

TEST(ChannelDistanceBound, GaussianTailInverseUndoesTheTail) {
  // The tolerance is relative to the probability, since an absolute 1e-12 would accept almost
  // anything at 1e-300.
  for (double probability : {0.4, 0.1, 1e-4, 1e-9, 1e-300}) {
    const double x = GaussianTailInverse(probability);
    EXPECT_NEAR(GaussianTail(x), probability, 1e-12 * probability) << probability;
  }
  EXPECT_NEAR(GaussianTailInverse(1e-4), 3.719016485455709, 1e-12);
  // The tail is 0.5 at x = 0 and reaches 0 only at infinity; both ends are refused.
  EXPECT_THROW(GaussianTailInverse(0.5), std::invalid_argument);
  EXPECT_THROW(GaussianTailInverse(0), std::invalid_argument);
}

struct TReportCase {
  const char* channel;
  const char* target;
  double snrDb;
  double jitter;
};

// No fixed design noise is set here. The tests below rely on that when they take the disturbance's
// variance to be design.mse, which holds only if the equaliser is designed for the channel's own
// noise.
TEqualizerSettings Settings(const TReportCase& c) {
  TEqualizerSettings settings;
  settings.channel = ParseRecordingChannel(c.channel);
  settings.target = NamedTarget(c.target);
  settings.sigma = SigmaForPeakSnrDb(c.snrDb);
  settings.jitter = c.jitter;
  return settings;
}

// A nearly noiseless case does not belong in this table: its disturbance can be too predictable
// for DesignNoisePredictor, which then throws at some orders.
const TReportCase kReports[] = {{"lorentz:2.5", "pr4", 22, 0},
                                {"lorentz:3", "epr4", 22, 0.03},
                                {"lorentz:2", "e2pr4", 18, 0},
                                {"tanh:2", "pr2", 20, 0}};

// Order 0 predicts nothing: both detectors are the plain one and nothing is gained.
TEST(PredictorReport, OrderZeroIsThePlainDetector) {
  for (const TReportCase& c : kReports) {
    const TEqualizerSettings settings = Settings(c);
    const TEqualizerDesign design = DesignEqualizer(settings);
    const TPredictorReport report = ReportPredictor(settings, design, 0);
    // The comparisons are exact, without a tolerance: at order 0 there is no rounding to allow
    // for.
    EXPECT_EQ(report.predictor.errorVariance, report.disturbance[0]);
    EXPECT_EQ(report.predictionGainDb, 0);
    EXPECT_EQ(report.eventGainDb, 0);
    EXPECT_EQ(report.combined.g, design.target.g);
    EXPECT_EQ(report.predictive.eventFigure, report.plain.eventFigure);
    // ReportTarget takes no predictor and must arrive at the same figures as the plain half of a
    // full report.
    const TDetectorFigures target = ReportTarget(settings, design);
    EXPECT_EQ(target.distanceSquared, report.plain.distanceSquared);
    EXPECT_EQ(target.eventSnrDb, report.plain.eventSnrDb);
  }
}

// Each figure is what its definition makes of the report's own parts.
TEST(PredictorReport, FiguresFollowFromTheDisturbanceAndThePredictor) {
  for (const TReportCase& c : kReports)
    for (int order : {1, 3, 8}) {
      const std::string label = std::string(c.channel) + " " + c.target + " order " + std::to_string(order);
      const TEqualizerSettings settings = Settings(c);
      const TEqualizerDesign design = DesignEqualizer(settings);
      const TPredictorReport report = ReportPredictor(settings, design, order);
      EXPECT_NEAR(report.disturbance[0], design.mse, 1e-14 * design.mse) << label;
      EXPECT_NEAR(report.whitened[0], report.predictor.errorVariance, 1e-12 * design.mse) << label;
      // The gain is the ratio of the variances before and after prediction; halving the variance
      // is 3.01 dB.
      EXPECT_NEAR(report.predictionGainDb, 10 * std::log10(design.mse / report.predictor.errorVariance), 1e-9) << label;
      EXPECT_GT(report.predictionGainDb, 0) << label;
      // Multiplying by the prediction error filter adds one tap for each order: EPR4 with memory 3
      // at order 8 has memory 11. Both factors start with 1, and so does the product.
      ASSERT_EQ(report.combined.Memory(), design.target.Memory() + order) << label;
      EXPECT_EQ(report.combined.g[0], 1) << label;
      EXPECT_EQ(report.predictive.distanceSquared,
                FindTargetMinimumDistance(report.combined, kDistancePatternBits).distanceSquared)
          << label;
      // Each detector is judged in the noise it sees: the predictive one in the whitened noise,
      // the plain one in the disturbance. The combined target's events are longer by the order
      // while whitening uses up as many lags, so the disturbance must reach 2 * order lags further
      // than the plain figure needs.
      EXPECT_EQ(report.predictive.eventFigure, LeastEventFigure(report.combined.g, report.whitened)) << label;
      EXPECT_EQ(report.plain.eventFigure, LeastEventFigure(design.target.g, report.disturbance)) << label;
      EXPECT_NEAR(report.eventGainDb, report.predictive.eventSnrDb - report.plain.eventSnrDb, 1e-9) << label;
    }
  // Order 8 is the highest tried above; 9 is past what the predictor's design accepts.
  EXPECT_THROW(ReportPredictor(Settings(kReports[0]), DesignEqualizer(Settings(kReports[0])), 9),
               std::invalid_argument);
}

}  // namespace
