#include "channel/recording/TransitionShapes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// 2 erfinv(1/2): erf(kErfScale t / Ds) is 1/2 at t = Ds/2, the same T50 as tanh(ln 3 t / Ds).
constexpr double kErfScale = 0.95387255240893975;
constexpr double kLn3 = 1.0986122886681098;

double LorentzResponse(double t, double density) {
  const double u = 2 * t / density;
  return 1 / (1 + u * u);
}

double LorentzSlope(double t, double density) {
  const double u = 2 * t / density;
  const double denominator = 1 + u * u;
  return -4 * u / (density * denominator * denominator);
}

double TanhResponse(double t, double density) { return std::tanh(kLn3 * t / density); }

double TanhSlope(double t, double density) {
  const double a = kLn3 / density;
  const double c = std::cosh(a * t);  // sech^2 without the cancellation of 1 - tanh^2
  return a / (c * c);
}

double ErfResponse(double t, double density) { return std::erf(kErfScale * t / density); }

double ErfSlope(double t, double density) {
  const double a = kErfScale / density;
  const double x = a * t;
  return a * (2 / std::sqrt(std::numbers::pi)) * std::exp(-x * x);
}

constexpr std::string_view kPulseWidthAxis = "Normalised density Ds = PW50/T";
constexpr std::string_view kRiseTimeAxis = "Normalised density Ds = T50/T (50 % to 50 % rise of the step)";

// In the order of TTransitionShape, so that a shape is its row's index.
constexpr std::array<TTransitionShapeRow, 3> kShapes{{
    {TTransitionShape::Lorentz, "lorentz", "Lorentzian", LorentzResponse, LorentzSlope, true, kPulseWidthAxis},
    {TTransitionShape::Tanh, "tanh", "tanh", TanhResponse, TanhSlope, false, kRiseTimeAxis},
    {TTransitionShape::Erf, "erf", "erf", ErfResponse, ErfSlope, false, kRiseTimeAxis},
}};

constexpr bool RowsInShapeOrder() {
  for (std::size_t i = 0; i < kShapes.size(); ++i)
    if (static_cast<std::size_t>(kShapes[i].shape) != i) return false;
  return true;
}
static_assert(RowsInShapeOrder(), "a shape's row is found by its value");

}  // namespace

std::span<const TTransitionShapeRow> TransitionShapes() { return kShapes; }

const TTransitionShapeRow& ShapeRow(TTransitionShape shape) { return kShapes[static_cast<std::size_t>(shape)]; }

std::optional<TTransitionShape> ShapeNamed(std::string_view name) {
  for (const TTransitionShapeRow& row : kShapes)
    if (row.name == name) return row.shape;
  return std::nullopt;
}
