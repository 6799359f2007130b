/*
 * Designs a linear predictor from a disturbance's autocorrelation and applies it in two places:
 * CombinedTarget folds it into the detector's target, WhitenInput into the detector's samples.
 * Both must get the same coefficients, or the samples no longer fit the target. The design runs in
 * stages, from argument checks through an eigenvalue test and a Cholesky solve to a check on the
 * remaining error variance, and a numerical failure throws instead of returning coefficients.
 */
#include "channel/prediction/NoisePredictor.h"

#include <Eigen/Cholesky>
#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <string>

namespace {

// As the equaliser's design: below this reciprocal condition number the
// solve's rounding (about the condition number times 1e-16) could reach 1e-3.
constexpr double kLeastReciprocalCondition = 1e-13;

// Symmetric Toeplitz matrix from lags 0 ... order - 1; lag `order` itself enters only on the
// right-hand side.
Eigen::MatrixXd NormalMatrix(std::span<const double> r, int order) {
  Eigen::MatrixXd matrix(order, order);
  for (int i = 0; i < order; ++i)
    for (int j = 0; j < order; ++j) matrix(i, j) = r[static_cast<std::size_t>(std::abs(i - j))];
  return matrix;
}

void CheckConditioned(const Eigen::MatrixXd& matrix, int order) {
  const Eigen::VectorXd eigen =
      Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(matrix, Eigen::EigenvaluesOnly).eigenvalues();
  const double least = eigen.minCoeff(), greatest = eigen.maxCoeff();
  // Written as negations so that a NaN eigenvalue is refused too; passing also makes the ratio
  // below meaningful.
  if (!(least > 0) || !(greatest > 0))
    throw TIllConditionedPredictor("the order-" + std::to_string(order) +
                                   " predictor's normal equations are not positive definite");
  if (least / greatest < kLeastReciprocalCondition)
    throw TIllConditionedPredictor("the order-" + std::to_string(order) +
                                   " predictor's normal equations are too ill-conditioned to solve");
}

}  // namespace

TNoisePredictor DesignNoisePredictor(std::span<const double> autocorrelation, int order) {
  if (order < 0 || order > kMaxPredictorOrder)
    throw std::invalid_argument("the predictor order must be 0 ... " + std::to_string(kMaxPredictorOrder));
  if (autocorrelation.size() < static_cast<std::size_t>(order) + 1)
    throw std::invalid_argument("the predictor needs the disturbance's autocorrelation at lags 0 ... order");
  // The variance starts at R(0), already the answer for order 0, and the loop below takes off what
  // prediction removes.
  TNoisePredictor predictor{{}, autocorrelation[0]};
  if (order == 0) return predictor;
  const Eigen::MatrixXd matrix = NormalMatrix(autocorrelation, order);
  CheckConditioned(matrix, order);
  const Eigen::LLT<Eigen::MatrixXd> cholesky(matrix);
  if (cholesky.info() != Eigen::Success)
    throw TIllConditionedPredictor("the order-" + std::to_string(order) +
                                   " predictor's normal equations are not positive definite");
  // The right-hand side starts at lag 1. For R = {1, 0.5} and order 1 the matrix is [1], p_1 = 0.5
  // and the error variance 1 - 0.5 * 0.5 = 0.75.
  const Eigen::VectorXd right = Eigen::Map<const Eigen::VectorXd>(autocorrelation.data() + 1, order);
  const Eigen::VectorXd p = cholesky.solve(right);
  predictor.coefficients.assign(p.data(), p.data() + order);
  for (int i = 0; i < order; ++i) predictor.errorVariance -= p[i] * autocorrelation[static_cast<std::size_t>(i) + 1];
  // The subtraction can cancel to zero, below it or to NaN; ReportPredictor divides by this
  // variance and takes a logarithm.
  if (!(predictor.errorVariance > 0))
    throw TIllConditionedPredictor("the order-" + std::to_string(order) +
                                   " predictor leaves no prediction error: the disturbance is predictable");
  return predictor;
}

TPartialResponseTarget CombinedTarget(const TPartialResponseTarget& target, std::span<const double> coefficients) {
  if (coefficients.empty()) return target;
  TPartialResponseTarget combined{target.name + ":" + std::to_string(coefficients.size()),
                                  std::vector<double>(target.g.size() + coefficients.size(), 0.0)};
  for (std::size_t i = 0; i < target.g.size(); ++i) {
    combined.g[i] += target.g[i];
    // coefficients[j] is p_{j+1}, so it acts j + 1 places later and G_0 stays g_0: g = {1, 1} with
    // p = {0.5} gives {1, 0.5, -0.5}.
    for (std::size_t j = 0; j < coefficients.size(); ++j) combined.g[i + j + 1] -= target.g[i] * coefficients[j];
  }
  return combined;
}

void WhitenInput(std::span<const double> coefficients, std::span<const double> z, std::span<double> out) {
  const std::size_t order = coefficients.size();
  if (z.size() < out.size() + order) throw std::invalid_argument("the whitened input needs L samples before the first");
  for (std::size_t k = 0; k < out.size(); ++k) {
    // z leads out by `order` samples, so the furthest look back, i = order, reads z[k] and never
    // falls before the start.
    double value = z[k + order];
    for (std::size_t i = 1; i <= order; ++i) value -= coefficients[i - 1] * z[k + order - i];
    out[k] = value;
  }
}
