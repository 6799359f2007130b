/*
 * Searches error patterns exhaustively for the one that comes nearest to fooling a detector in
 * coloured noise. ForEachErrorPattern supplies each pattern, Convolve turns it into the shift s of
 * the detector input, and QuadraticForm weighs s by the noise correlation. The smallest ratio
 * survives, with one buffer for s reused throughout.
 */
#include "channel/prediction/EventFigure.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "channel/prediction/ErrorPatterns.h"

namespace {

// s = T * eps, in full.
void Convolve(const std::vector<double>& target, const std::vector<int>& pattern, std::vector<double>& s) {
  s.assign(target.size() + pattern.size() - 1, 0.0);
  for (std::size_t k = 0; k < pattern.size(); ++k)
    if (pattern[k] != 0)
      for (std::size_t i = 0; i < target.size(); ++i) s[k + i] += pattern[k] * target[i];
}

// s' R s for the Toeplitz R of the autocorrelation.
double QuadraticForm(const std::vector<double>& s, const std::vector<double>& autocorrelation) {
  double sum = 0;
  for (std::size_t lag = 0; lag < s.size(); ++lag) {
    double products = 0;
    for (std::size_t i = 0; i + lag < s.size(); ++i) products += s[i] * s[i + lag];
    // Lags +lag and -lag contribute alike, hence the 2: s = {1, -1} with R = {1, 0.5} gives 2 - 1
    // = 1.
    sum += (lag == 0 ? 1 : 2) * autocorrelation[lag] * products;
  }
  return sum;
}

}  // namespace

double LeastEventFigure(const std::vector<double>& target, const std::vector<double>& autocorrelation, int bits) {
  if (bits < 1 || target.empty()) throw std::invalid_argument("an event figure needs a target and a pattern length");
  // QuadraticForm reads one lag per entry of s, so 3 target taps and 8 bits need 10.
  if (autocorrelation.size() < target.size() - 1 + static_cast<std::size_t>(bits))
    throw std::invalid_argument("the event figure needs the disturbance at lags 0 ... bits + memory - 1");
  double least = std::numeric_limits<double>::infinity();
  std::vector<double> s;
  ForEachErrorPattern(bits, [&](const std::vector<int>& pattern) {
    Convolve(target, pattern, s);
    double energy = 0;
    for (double v : s) energy += v * v;
    least = std::min(least, energy * energy / QuadraticForm(s, autocorrelation));
  });
  return least;
}

double EventSnrDb(double eventFigure) { return 10 * std::log10(eventFigure / 4); }
