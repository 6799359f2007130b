// The noise predictor's design, its combined target and the whitened input.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "channel/prediction/NoisePredictor.h"

namespace {

// A first-order autoregressive disturbance e_k = a e_{k-1} + w_k: R(l) = a^|l| / (1 - a^2)
// for unit w. Its best predictor of any order is p = (a, 0, 0, ...) with sigma_w^2 = 1.
std::vector<double> AutoregressiveCorrelation(double a, int lags) {
  std::vector<double> r;
  for (int l = 0; l < lags; ++l) r.push_back(std::pow(a, l) / (1 - a * a));
  return r;
}

TEST(NoisePredictor, FindsAnAutoregressiveProcessAtEveryOrder) {
  const std::vector<double> r = AutoregressiveCorrelation(-0.6, 10);
  for (int order = 1; order <= kMaxPredictorOrder; ++order) {
    const TNoisePredictor predictor = DesignNoisePredictor(r, order);
    ASSERT_EQ(predictor.Order(), order);
    EXPECT_NEAR(predictor.coefficients[0], -0.6, 1e-13) << order;
    for (int i = 1; i < order; ++i) EXPECT_NEAR(predictor.coefficients[i], 0, 1e-13) << order;
    EXPECT_NEAR(predictor.errorVariance, 1, 1e-13) << order;
  }
}

TEST(NoisePredictor, OrderZeroPredictsNothingAndKeepsThePower) {
  const TNoisePredictor predictor = DesignNoisePredictor(std::vector<double>{2.5}, 0);
  EXPECT_TRUE(predictor.coefficients.empty());
  EXPECT_EQ(predictor.errorVariance, 2.5);
}

TEST(NoisePredictor, SolvesTheNormalEquationsOfAColouredDisturbance) {
  // A moving average e = v_k - 0.5 v_{k-1} + 0.25 v_{k-2}: its predictor is not finite, so check the equations.
  const std::vector<double> r{1 + 0.25 + 0.0625, -0.5 - 0.125, 0.25, 0, 0};
  const TNoisePredictor predictor = DesignNoisePredictor(r, 4);
  for (int i = 1; i <= 4; ++i) {
    double left = 0;
    for (int j = 1; j <= 4; ++j) left += predictor.coefficients[j - 1] * r[std::abs(i - j)];
    EXPECT_NEAR(left, r[i], 1e-14) << i;
  }
  double error = r[0];
  for (int i = 1; i <= 4; ++i) error -= predictor.coefficients[i - 1] * r[i];
  EXPECT_NEAR(predictor.errorVariance, error, 1e-15);
  EXPECT_LT(predictor.errorVariance, r[0]);
}

TEST(NoisePredictor, RefusesWhatItCannotDesign) {
  EXPECT_THROW(DesignNoisePredictor(std::vector<double>(10, 0.5), 9), std::invalid_argument);
  EXPECT_THROW(DesignNoisePredictor(std::vector<double>(10, 0.5), -1), std::invalid_argument);
  EXPECT_THROW(DesignNoisePredictor(std::vector<double>{1, 0.5}, 2), std::invalid_argument);
  // Not a valid autocorrelation: |R(1)| > R(0) makes the matrix indefinite.
  EXPECT_THROW(DesignNoisePredictor(std::vector<double>{1, 1.5, 0}, 2), TIllConditionedPredictor);
  // A constant disturbance is perfectly predictable: singular normal equations.
  EXPECT_THROW(DesignNoisePredictor(std::vector<double>{1, 1, 1}, 2), TIllConditionedPredictor);
}

TEST(CombinedTarget, IsTheTargetTimesThePredictionErrorFilter) {
  const TPartialResponseTarget epr4 = NamedTarget("epr4");
  const std::vector<double> p{0.5, -0.25};
  const TPartialResponseTarget combined = CombinedTarget(epr4, p);
  // (1 + D - D^2 - D^3)(1 - 0.5 D + 0.25 D^2)
  const std::vector<double> want{1, 0.5, -1.25, -0.25, 0.25, -0.25};
  ASSERT_EQ(combined.g.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(combined.g[i], want[i]) << i;
  EXPECT_EQ(combined.Memory(), 5);
  EXPECT_EQ(combined.name, "epr4:2");
  EXPECT_EQ(CombinedTarget(epr4, {}).g, epr4.g);
}

TEST(WhitenInput, SubtractsThePredictionInTheStatedOrder) {
  const std::vector<double> p{0.3, -0.7};
  const std::vector<double> z{0.1, -0.2, 1.5, 0.25, -3.0};  // z_{-2}, z_{-1}, z_0, z_1, z_2
  std::vector<double> out(3);
  WhitenInput(p, z, out);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], (z[k + 2] - 0.3 * z[k + 1]) - -0.7 * z[k]) << k;
  std::vector<double> tooMany(4);
  EXPECT_THROW(WhitenInput(p, z, tooMany), std::invalid_argument);
}

}  // namespace
