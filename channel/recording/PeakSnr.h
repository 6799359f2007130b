#pragma once
// The signal-to-noise ratios of a recording channel, all from the electronic
// noise sigma (white, one value a sample) and the isolated transition's peak
// Vp = 1. With N0 = 2 sigma^2 T (two-sided N0/2 band-limited to 1/(2T)):
//   SNR_p = 10 log10(Vp^2 / sigma^2)             the axis of every table
//   SNR_t = 10 log10(E_t / N0), E_t = int s^2    = SNR_p + 10 log10(pi Ds / 8)
//   SNR_b = 10 log10(E_p / N0), E_p = int p^2    = SNR_p + 10 log10(E_p / 2T)
// SNR_t exists for the Lorentzian only: a tanh or erf step has unbounded
// energy, so its offset is reported as absent (no value), never as NaN.

#include <optional>

#include "channel/recording/RecordingChannel.h"

// sigma for SNR_p: 10^(-SNR_p/20).
double SigmaForPeakSnrDb(double snrDb);

// SNR_t - SNR_p = 10 log10(pi Ds / 8) for the Lorentzian; none for tanh and erf.
std::optional<double> TransitionSnrOffsetDb(const TRecordingChannel& channel);

// E_p = int p(t)^2 dt in units of T: the closed form (pi Ds / 8) / (1 + Ds^2)
// for the Lorentzian, the quadrature for tanh and erf.
double BitResponseEnergy(const TRecordingChannel& channel);
// E_p by adaptive Gauss-Kronrod quadrature for any shape (relative error below 1e-12).
double BitResponseEnergyByQuadrature(const TRecordingChannel& channel);

// SNR_b - SNR_p = 10 log10(E_p / 2T).
double BitSnrOffsetDb(const TRecordingChannel& channel);
