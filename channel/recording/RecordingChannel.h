#pragma once
// A magnetic recording channel at normalised density Ds = PW50/T (T50/T for
// the perpendicular shapes). Time is in bit periods T. A transition at t = kT of
// sign d_k = c_k - c_{k-1} contributes d_k s(t - kT); the bit response is
// p(t) = [s(t) - s(t - 1)] / 2 and the read-back r(t) = sum_k x_k p(t - k),
// x_k = 2c_k - 1, with c_k = 0 outside the frame (a quiet medium).
//
//   lorentz: s(t) = 1 / (1 + (2t/Ds)^2)          (peak 1, half height at +-Ds/2)
//   tanh:    s(t) = tanh(ln 3 t / Ds)             (-1 ... +1, +-1/2 at +-Ds/2)
//   erf:     s(t) = erf(2 erfinv(1/2) t / Ds)     (the same T50)
//
// Sampling at t_n = n + phase; the sampled bit response is truncated to
// m = -Kt ... Kt + 1.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

enum class TTransitionShape { Lorentz, Tanh, Erf };

struct TRecordingChannel {
  TTransitionShape shape = TTransitionShape::Lorentz;
  double density = 2.5;  // Ds, in (0, 10]
  double phase = 0;      // sampling phase, in bit periods
  int truncation = 64;   // Kt
};

// Throws std::invalid_argument with a line for the user when the density is
// outside (0, 10], the phase is not finite or Kt is outside 1 ... 4096.
void CheckRecordingChannel(const TRecordingChannel& channel);

// s(t) and T s'(t) of the channel's shape.
double TransitionResponse(const TRecordingChannel& channel, double t);
double TransitionSlope(const TRecordingChannel& channel, double t);

// Sampled responses: values[i] belongs to index first + i.
struct TSampledResponse {
  int first = 0;
  std::vector<double> values;
  double At(long m) const;  // 0 outside
};
// p_m = [s(m + phase) - s(m - 1 + phase)] / 2, m = -Kt ... Kt + 1. Both check the channel.
TSampledResponse SampledBitResponse(const TRecordingChannel& channel);
// q_m = T s'(m + phase), m = -Kt ... Kt: the first-order jitter response.
TSampledResponse SampledTransitionSlope(const TRecordingChannel& channel);

// Noiseless samples r_n, n = firstSample ... firstSample + out.size() - 1, of
// the written bits c (c_k for k = 0 ... c.size() - 1, 0 elsewhere), as the
// exact finite sum r_n = 2 sum_k c_k p_{n-k} - sum_m p_m.
void ReadBack(const TSampledResponse& bitResponse, std::span<const std::uint8_t> written, long firstSample,
              std::span<double> out);

// Adds exact transition jitter: every transition k moves by epsilon[k] T,
// r_n += sum_k d_k [s(n - k + phase - epsilon_k) - s(n - k + phase)] for |n - k| <= Kt.
// epsilon has one value a bit of `written` and one for the first bit after it
// (the transition back to the quiet medium); another size throws std::invalid_argument.
void AddTransitionJitter(const TRecordingChannel& channel, std::span<const std::uint8_t> written,
                         std::span<const double> epsilon, long firstSample, std::span<double> out);

// "lorentz:2.5", "tanh:2", "erf:1.5". Throws std::invalid_argument with a line for the user.
TRecordingChannel ParseRecordingChannel(std::string_view text);
