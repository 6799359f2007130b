/*
 * Turns a peak SNR into a noise sigma and finds a channel's bit response energy with the dB
 * offsets that go with it. BitResponseEnergy uses a closed form for the Lorentzian shape and
 * quadrature for the others; the quadrature takes the Lorentzian too, so one can check the other.
 */
#include "channel/recording/PeakSnr.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <limits>
#include <numbers>

#include "channel/recording/TransitionShapes.h"

namespace {

// Gauss-Kronrod 61 points, split until the error estimate is this small relative to the integral.
constexpr double kQuadratureTolerance = 1e-14;
// Bounds the splitting, which stops here even if the tolerance is not met.
constexpr unsigned kQuadratureDepth = 20;

}  // namespace

// Divides by 20 because sigma is an amplitude: 20 dB gives 0.1.
double SigmaForPeakSnrDb(double snrDb) { return std::pow(10.0, -snrDb / 20); }

std::optional<double> TransitionSnrOffsetDb(const TRecordingChannel& channel) {
  if (!ShapeRow(channel.shape).hasTransitionSnr) return std::nullopt;
  return 10 * std::log10(std::numbers::pi * channel.density / 8);
}

double BitResponseEnergy(const TRecordingChannel& channel) {
  // At density 1 the closed form below gives pi / 16.
  if (channel.shape != TTransitionShape::Lorentz) return BitResponseEnergyByQuadrature(channel);
  const double ds = channel.density;
  return (std::numbers::pi * ds / 8) / (1 + ds * ds);
}

double BitResponseEnergyByQuadrature(const TRecordingChannel& channel) {
  CheckRecordingChannel(channel);
  // p(1/2 + u) is even (tanh, erf) or odd (Lorentzian) in u: twice the half line.
  const auto squared = [&](double t) {
    // A bit is two opposite transitions one bit period apart, at half amplitude.
    const double p = (TransitionResponse(channel, t) - TransitionResponse(channel, t - 1)) / 2;
    return p * p;
  };
  using TQuadrature = boost::math::quadrature::gauss_kronrod<double, 61>;
  const double half = TQuadrature::integrate(squared, 0.5, std::numeric_limits<double>::infinity(), kQuadratureDepth,
                                             kQuadratureTolerance);
  return 2 * half;
}

double BitSnrOffsetDb(const TRecordingChannel& channel) { return 10 * std::log10(BitResponseEnergy(channel) / 2); }
