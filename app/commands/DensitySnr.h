#pragma once
// The three SNRs of a recording channel, for electronic noise sigma^2 on every
// sample (white, band-limited to 1/(2T): N0 = 2 sigma^2 T) and Vp = 1:
//   SNR_p = 10 log10(1 / sigma^2)                    the tables' axis
//   SNR_t = 10 log10(E_t / N0), E_t = pi PW50 / 4    Lorentzian only: fixed hardware as T changes
//   SNR_b = 10 log10(E_p / N0), E_p = int p(t)^2 dt  per channel bit, any shape

#include <optional>

#include "channel/RecordingChannel.h"

// SNR_t - SNR_p = 10 log10(pi Ds / 8); none for the perpendicular shapes (their step has no finite energy).
std::optional<double> TransitionSnrOffsetDb(const TRecordingChannel& channel);
// SNR_b - SNR_p = 10 log10(E_p / 2): closed form for the Lorentzian, Simpson's rule for tanh and erf.
double BitSnrOffsetDb(const TRecordingChannel& channel);
