#pragma once
// A linear noise predictor and the detector target it makes. The detector's
// disturbance e_k (noise, residual interference and jitter at its input, a
// stationary Gaussian process of autocorrelation R_e) is predicted from its own
// past, e^_k = p_1 e_{k-1} + ... + p_L e_{k-L}, with p from the normal equations
//   sum_j p_j R_e(|i - j|) = R_e(i),   i = 1 ... L,
// and the prediction error w_k = e_k - e^_k has variance
//   sigma_w^2 = R_e(0) - sum_i p_i R_e(i).
// Nothing is rescaled: 1 - P(D) is monic, and the combined target
// G(D) = g(D) (1 - P(D)) keeps G_0 = g_0 = 1. The whitened input
//   z'_k = z_k - sum_i p_i z_{k-i} = 1/2 (G * x)_k + w_k
// is what a detector on G reads.

#include <span>
#include <stdexcept>
#include <vector>

#include "channel/targets/PartialResponseTarget.h"

constexpr int kMaxPredictorOrder = 8;

struct TNoisePredictor {
  std::vector<double> coefficients;  // p_1 ... p_L (empty: order 0, no prediction)
  double errorVariance = 0;          // sigma_w^2; R_e(0) at order 0

  int Order() const { return static_cast<int>(coefficients.size()); }
};

// Thrown when the normal equations cannot be solved reliably: their matrix not
// positive definite, or so near singular that the solve's rounding could reach
// the predictor. what() is one line for the user.
class TIllConditionedPredictor : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The order-L predictor of a disturbance of autocorrelation R_e(0), R_e(1), ...
// Throws std::invalid_argument for an order outside 0 ... kMaxPredictorOrder or
// fewer than order + 1 lags, and TIllConditionedPredictor.
TNoisePredictor DesignNoisePredictor(std::span<const double> autocorrelation, int order);

// G = g (1 - P): length m + L + 1. Its name is g's with the order after a colon ("epr4:2"); order 0 gives g.
TPartialResponseTarget CombinedTarget(const TPartialResponseTarget& target, std::span<const double> coefficients);

// z'_k for k = 0 ... out.size() - 1, where z[i] holds z_{i - L} (the L samples
// before the first one, then the samples themselves; z.size() >= out.size() + L),
// evaluated ((z_k - p_1 z_{k-1}) - p_2 z_{k-2}) - ... so that any two
// implementations agree bit for bit. Throws std::invalid_argument when z is short.
void WhitenInput(std::span<const double> coefficients, std::span<const double> z, std::span<double> out);
