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
#include <span>
#include <stdexcept>
#include <vector>

#include "channel/recording/RecordingChannel.h"
#include "channel/targets/PartialResponseTarget.h"

struct TEqualizerSettings {
  TRecordingChannel channel;
  std::optional<TPartialResponseTarget> target;  // a fixed target, or
  int generalisedLength = 5;                     //   without one, a generalised target of this length (2 ... 5)
  int taps = 15;                                 // 1 ... 63
  double sigma = 0;                              // the electronic noise at the operating point
  double jitter = 0;                             // sigma_j / T
  // None: design for the operating sigma, sigma_d^2 floored at 1e-12 so the
  // noiseless design stays well posed. A fixed design sigma is taken as it is
  // (0: zero forcing), and may then be ill-conditioned.
  std::optional<double> designSigma;
};

struct TEqualizerDesign {
  int delay = 0;
  std::vector<double> taps;
  TPartialResponseTarget target;  // the fixed one, or the optimised one
  double noiseGain = 0;           // sum w_j^2
  double noiseEnhancementDb = 0;  // 10 log10(noiseGain)
  // The MSE at the operating point, in parts: sigma^2 noiseGain (noise),
  // sum_l (f_l - want_l)^2 with f = w * p and want = g/2 at l = delay ... delay + m
  // (residual ISI), 1/2 sigma_j^2 |w * q|^2 (first-order jitter).
  double mse = 0;  // = mseNoise + mseIsi + mseJitter
  double mseNoise = 0, mseIsi = 0, mseJitter = 0;
  // The least MSE of the delay search at the design noise: |g|^2/4 - c'w, or
  // 1 / (e0' M^-1 e0) for a generalised target. It equals mse when the design
  // noise is the operating one.
  double designMse = 0;
  double snrLossDb = 0;                      // 10 log10(MSE / sigma^2); +infinity for sigma = 0
  double snrDetEffDb = 0;                    // 10 log10((|g|^2/4) / MSE); +infinity for MSE = 0
  std::array<double, 5> noiseCorrelation{};  // rho(0 ... 4)
};

// Thrown when the design's matrix cannot be solved reliably: R (or the
// generalised target's M) not positive definite, or R's reciprocal condition
// number (least over greatest eigenvalue) below 1e-13, where the solve's rounding
// (about the condition number times 1e-16) could reach 1e-3. what() names it.
class TIllConditionedDesign : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws std::invalid_argument with a line for the user for settings out of
// range (taps outside 1 ... 63, a generalised length outside 2 ... 5, a target
// that is not monic with 2 ... 5 taps, a negative sigma or jitter, the channel's
// own checks), and TIllConditionedDesign.
TEqualizerDesign DesignEqualizer(const TEqualizerSettings& settings);

// sigma_d^2, the noise the design assumes: the fixed design sigma squared, or
// the operating sigma squared floored at 1e-12.
double DesignNoiseVariance(const TEqualizerSettings& settings);

// z_k = sum_j w_j r_{k+delay-j} for k = 0 ... out.size() - 1, where
// readBack[i] holds r at sample index firstSample + i (it must cover them all,
// else std::invalid_argument).
void Equalize(const TEqualizerDesign& design, std::span<const double> readBack, long firstSample,
              std::span<double> out);
