#pragma once
// How close an error event brings a detector whose input carries coloured
// Gaussian noise. An error pattern eps on the written bits moves the noiseless
// detector input by s = T * eps (T the detector's target, on 0/1 levels); with
// a disturbance of autocorrelation R the event's chance is about Q(sqrt(eta)/2),
//   eta(eps) = |s|^4 / (s' R s),
// which is d^2 / sigma^2 for white noise. Its least value over the patterns up
// to a length sets the detector's error rate at high SNR.

#include <vector>

constexpr int kEventPatternBits = 8;

// The least eta over the patterns of up to `bits` bits. autocorrelation holds
// R(0), R(1), ...: at least bits + T's memory lags; fewer throw std::invalid_argument.
double LeastEventFigure(const std::vector<double>& target, const std::vector<double>& autocorrelation,
                        int bits = kEventPatternBits);

// 10 log10(eta / 4): the SNR of an equivalent binary decision, Q(sqrt(eta)/2) = Q(sqrt(that SNR)).
double EventSnrDb(double eventFigure);
