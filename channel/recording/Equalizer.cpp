#include "channel/recording/Equalizer.h"

#include <Eigen/Cholesky>
#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <cmath>
#include <cstdio>
#include <string>

#include "channel/recording/EqualizerReport.h"

namespace {

// A number for a message: three significant digits, in any magnitude.
std::string ShortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

constexpr int kMaxTaps = 63;
constexpr int kMinGeneralisedLength = 2;
constexpr int kMaxGeneralisedLength = kMaxTargetMemory + 1;
// sigma_d^2 never below this when designing for the operating point: R stays positive definite when noiseless.
constexpr double kDesignNoiseFloor = 1e-12;
// Below this least-over-greatest eigenvalue ratio of R, the solve's rounding (about the
// condition number times 1e-16) could reach 1e-3 of the taps, and a singular R computes
// to eigenvalues of about 1e-14 of the greatest: it cannot pass. The floored design
// noise 1e-12 keeps a noiseless design above it while R's greatest eigenvalue is below 10.
constexpr double kMinReciprocalCondition = 1e-13;
// A later delay replaces the best so far only when its MSE is lower by more than this.
constexpr double kDelayTieMargin = 1e-15;

using Eigen::MatrixXd;
using Eigen::VectorXd;

// An infinite or NaN value is no number to compare with 0: its message says so.
void CheckNonNegative(double value, const std::string& what) {
  if (!std::isfinite(value)) throw std::invalid_argument(what + " must be a finite number");
  if (value < 0) throw std::invalid_argument(what + " must be >= 0");
}

void CheckTarget(const TPartialResponseTarget& target) {
  const std::size_t length = target.g.size();
  bool finite = true;
  for (double gi : target.g) finite = finite && std::isfinite(gi);
  if (length < 2 || length > kMaxTargetMemory + 1 || target.g[0] != 1 || !finite)
    throw std::invalid_argument("target \"" + target.name + "\" must be monic (g0 = 1) with 2 ... 5 finite taps");
}

void CheckSettings(const TEqualizerSettings& settings) {
  CheckRecordingChannel(settings.channel);
  if (settings.taps < 1 || settings.taps > kMaxTaps)
    throw std::invalid_argument("equaliser taps " + std::to_string(settings.taps) + " out of range: 1 ... 63");
  if (settings.target) CheckTarget(*settings.target);
  if (!settings.target &&
      (settings.generalisedLength < kMinGeneralisedLength || settings.generalisedLength > kMaxGeneralisedLength))
    throw std::invalid_argument("generalised target length " + std::to_string(settings.generalisedLength) +
                                " out of range: 2 ... 5");
  CheckNonNegative(settings.sigma, "the noise sigma");
  CheckNonNegative(settings.jitter, "the transition jitter sigma_j/T");
  if (settings.designSigma) CheckNonNegative(*settings.designSigma, "the design sigma");
}

// sum_m a_m a_{m+lag}
double Autocorrelation(const TSampledResponse& a, int lag) {
  double sum = 0;
  for (std::size_t i = 0; i + lag < a.values.size(); ++i) sum += a.values[i] * a.values[i + lag];
  return sum;
}

// R: Toeplitz, from the bit response's autocorrelation, the design noise and the first-order jitter.
MatrixXd DesignMatrix(const TEqualizerSettings& settings, const TSampledResponse& p, const TSampledResponse& q) {
  const int taps = settings.taps;
  const double jitterWeight = settings.jitter * settings.jitter / 2;
  VectorXd column(taps);
  for (int lag = 0; lag < taps; ++lag)
    column[lag] = Autocorrelation(p, lag) + (jitterWeight > 0 ? jitterWeight * Autocorrelation(q, lag) : 0.0);
  column[0] += DesignNoiseVariance(settings);
  MatrixXd r(taps, taps);
  for (int j = 0; j < taps; ++j)
    for (int l = 0; l < taps; ++l) r(j, l) = column[std::abs(j - l)];
  return r;
}

// R's Cholesky factor, once its conditioning is known to be good enough.
Eigen::LLT<MatrixXd> FactorDesignMatrix(const MatrixXd& r) {
  const VectorXd eigenvalues = Eigen::SelfAdjointEigenSolver<MatrixXd>(r, Eigen::EigenvaluesOnly).eigenvalues();
  const double reciprocalCondition = eigenvalues.minCoeff() / eigenvalues.maxCoeff();
  if (!(reciprocalCondition >= kMinReciprocalCondition))
    throw TIllConditionedDesign(
        "the equaliser's design is ill-conditioned: R's smallest eigenvalue over its largest is " +
        ShortNumber(reciprocalCondition) + ", below 1e-13 (more design noise or fewer taps would help)");
  Eigen::LLT<MatrixXd> factor(r);
  if (factor.info() != Eigen::Success)
    throw TIllConditionedDesign("the equaliser's design matrix R is not positive definite");
  return factor;
}

// P_ji = 1/2 p_{delay+i-j}: column i holds c(delay) for the target g = e_i.
MatrixXd CrossCorrelation(const TSampledResponse& p, int taps, int length, int delay) {
  MatrixXd cross(taps, length);
  for (int j = 0; j < taps; ++j)
    for (int i = 0; i < length; ++i) cross(j, i) = p.At(static_cast<long>(delay) + i - j) / 2;
  return cross;
}

VectorXd TargetVector(const TPartialResponseTarget& target) {
  return Eigen::Map<const VectorXd>(target.g.data(), static_cast<Eigen::Index>(target.g.size()));
}

// One delay's design: its taps, target and least MSE.
struct TCandidate {
  int delay = 0;
  VectorXd taps, g;
  double mse = 0;
};

// The fixed target at one delay: w = R^-1 c, MSE = |g|^2/4 - c'w.
TCandidate FixedTargetAt(const Eigen::LLT<MatrixXd>& factor, const MatrixXd& cross, const VectorXd& g, int delay) {
  const VectorXd c = cross * g;
  TCandidate candidate{delay, factor.solve(c), g, 0};
  candidate.mse = g.squaredNorm() / 4 - c.dot(candidate.taps);
  return candidate;
}

// The monic target of least MSE at one delay: M = I/4 - P'R^-1 P, g = M^-1 e0 / (e0'M^-1 e0).
TCandidate GeneralisedTargetAt(const Eigen::LLT<MatrixXd>& factor, const MatrixXd& cross, int delay) {
  const Eigen::Index length = cross.cols();
  const MatrixXd solved = factor.solve(cross);
  const MatrixXd m = MatrixXd::Identity(length, length) / 4 - cross.transpose() * solved;
  const VectorXd y = m.ldlt().solve(VectorXd::Unit(length, 0));
  if (!(y[0] > 0) || !y.allFinite())
    throw TIllConditionedDesign("the generalised target's matrix M is not positive definite at delay " +
                                std::to_string(delay));
  TCandidate candidate{delay, VectorXd(), y / y[0], 1 / y[0]};
  candidate.taps = solved * candidate.g;
  return candidate;
}

std::string GeneralisedName(int length) { return "gpr" + std::to_string(length); }

}  // namespace

double DesignNoiseVariance(const TEqualizerSettings& settings) {
  if (settings.designSigma) return *settings.designSigma * *settings.designSigma;
  return std::max(settings.sigma * settings.sigma, kDesignNoiseFloor);
}

TEqualizerDesign DesignEqualizer(const TEqualizerSettings& settings) {
  CheckSettings(settings);
  const TSampledResponse p = SampledBitResponse(settings.channel);
  const TSampledResponse q = SampledTransitionSlope(settings.channel);
  const Eigen::LLT<MatrixXd> factor = FactorDesignMatrix(DesignMatrix(settings, p, q));

  const int truncation = settings.channel.truncation;
  const int length = settings.target ? static_cast<int>(settings.target->g.size()) : settings.generalisedLength;
  const int firstDelay = -truncation - length;
  const int lastDelay = -truncation + static_cast<int>(p.values.size()) + settings.taps;
  TCandidate best;
  for (int delay = firstDelay; delay <= lastDelay; ++delay) {
    const MatrixXd cross = CrossCorrelation(p, settings.taps, length, delay);
    TCandidate candidate = settings.target ? FixedTargetAt(factor, cross, TargetVector(*settings.target), delay)
                                           : GeneralisedTargetAt(factor, cross, delay);
    if (delay == firstDelay || candidate.mse < best.mse - kDelayTieMargin) best = std::move(candidate);
  }

  TEqualizerDesign design;
  design.delay = best.delay;
  design.taps.assign(best.taps.begin(), best.taps.end());
  design.target = settings.target ? *settings.target
                                  : TPartialResponseTarget{GeneralisedName(length), {best.g.begin(), best.g.end()}};
  design.designMse = best.mse;
  FillEqualizerReport(p, q, settings.sigma, settings.jitter, design);
  return design;
}

void Equalize(const TEqualizerDesign& design, std::span<const double> readBack, long firstSample,
              std::span<double> out) {
  if (out.empty()) return;
  const long taps = static_cast<long>(design.taps.size());
  const long firstNeeded = design.delay - (taps - 1);
  const long lastNeeded = static_cast<long>(out.size()) - 1 + design.delay;
  if (firstNeeded < firstSample || lastNeeded >= firstSample + static_cast<long>(readBack.size()))
    throw std::invalid_argument("the read-back samples do not cover the equaliser's span");
  for (std::size_t k = 0; k < out.size(); ++k) {
    const long newest = static_cast<long>(k) + design.delay - firstSample;
    double sum = 0;
    for (long j = 0; j < taps; ++j) sum += design.taps[j] * readBack[newest - j];
    out[k] = sum;
  }
}
