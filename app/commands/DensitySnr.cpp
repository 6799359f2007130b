#include "app/commands/DensitySnr.h"

#include <cmath>

namespace {

// int p(t)^2 dt, p(t) = [s(t) - s(t - 1)] / 2, over the span where p is not yet
// below double precision (tanh and erf approach +-1 exponentially or faster).
double BitResponseEnergy(const TRecordingChannel& channel) {
  const double reach = 40 * channel.density + 2;
  const int intervals = 40000;
  const double step = 2 * reach / intervals;
  double sum = 0;
  for (int i = 0; i <= intervals; ++i) {
    const double t = -reach + i * step + 0.5;
    const double p = (TransitionResponse(channel, t) - TransitionResponse(channel, t - 1)) / 2;
    const double weight = i == 0 || i == intervals ? 1 : i % 2 == 1 ? 4 : 2;
    sum += weight * p * p;
  }
  return sum * step / 3;
}

}  // namespace

std::optional<double> TransitionSnrOffsetDb(const TRecordingChannel& channel) {
  if (channel.shape != TTransitionShape::Lorentz) return std::nullopt;
  return 10 * std::log10(M_PI * channel.density / 8);
}

double BitSnrOffsetDb(const TRecordingChannel& channel) {
  const double ds = channel.density;
  if (channel.shape == TTransitionShape::Lorentz) return 10 * std::log10(M_PI * ds / (16 * (1 + ds * ds)));
  return 10 * std::log10(BitResponseEnergy(channel) / 2);
}
