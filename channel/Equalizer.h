#pragma once
// The MMSE equaliser of a recording channel toward a partial-response target:
// u_n = sum_j w_j r_{n-j}, detector input z_k = u_{k+delay}, aiming at
// y_k = 1/2 sum_i g_i x_{k-i}. With i.i.d. +-1 data,
//   R_jl = sum_m p_m p_{m+j-l} + sigma_d^2 delta_jl + 1/2 sigma_j^2 sum_m q_m q_{m+j-l}
//   c_j  = 1/2 sum_i g_i p_{delay+i-j},   w = R^-1 c,   MSE = |g|^2/4 - c'w
// and the delay is the one of least MSE (the smallest on a tie). A generalised
// target (monic, length L) is designed jointly with the taps.

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

#include "channel/PartialResponseTarget.h"
#include "channel/RecordingChannel.h"

struct TEqualizerSettings {
  TRecordingChannel channel;
  std::optional<TPartialResponseTarget> target;  // a fixed target, or
  int generalisedLength = 5;                     //   without one, a generalised target of this length (2 ... 5)
  int taps = 15;                                 // 1 ... 63
  double sigma = 0;                              // the electronic noise at the operating point
  double jitter = 0;                             // sigma_j / T
  std::optional<double> designSigma;             // none: design for sigma (floored at 1e-6, sigma_d^2 >= 1e-12)
};

struct TEqualizerDesign {
  int delay = 0;
  std::vector<double> taps;
  TPartialResponseTarget target;  // the fixed one, or the optimised one
  double noiseGain = 0;           // sum w_j^2
  double noiseEnhancementDb = 0;  // 10 log10(noiseGain)
  double mse = 0;                 // = mseNoise + mseIsi + mseJitter
  double mseNoise = 0, mseIsi = 0, mseJitter = 0;
  double snrLossDb = 0;                      // 10 log10(MSE / sigma^2)
  double snrDetEffDb = 0;                    // 10 log10((|g|^2/4) / MSE)
  std::array<double, 5> noiseCorrelation{};  // rho(0 ... 4)
};

// Thrown when the design's matrix cannot be solved reliably; what() names the condition.
class TIllConditionedDesign : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws std::invalid_argument for settings out of range, TIllConditionedDesign.
TEqualizerDesign DesignEqualizer(const TEqualizerSettings& settings);

// z_k = sum_j w_j r_{k+delay-j} for k = 0 ... out.size() - 1, where
// readBack[i] holds r at sample index firstSample + i (it must cover them all).
void Equalize(const TEqualizerDesign& design, std::span<const double> readBack, long firstSample,
              std::span<double> out);
