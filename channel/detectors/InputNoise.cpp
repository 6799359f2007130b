#include "channel/detectors/InputNoise.h"

TDetectorNoise WhiteInputNoise(double sigma) { return {{sigma * sigma}}; }

TDetectorNoise EqualizedInputNoise(double sigma, std::span<const double> taps) {
  TDetectorNoise noise;
  for (std::size_t lag = 0; lag < taps.size(); ++lag) {
    double sum = 0;
    for (std::size_t j = 0; j + lag < taps.size(); ++j) sum += taps[j] * taps[j + lag];
    noise.autocorrelation.push_back(sigma * sigma * sum);
  }
  return noise;
}
