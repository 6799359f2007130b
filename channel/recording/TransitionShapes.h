#pragma once
// The read-back shapes a recording channel offers, one row each: the word the
// command line, the tables and the detection window read, the window's title
// for it, its transition response and slope, whether SNR_t exists for it, and
// the words of a density axis. Everything that names or evaluates a shape
// reads this table. The table and its functions are visible here so that a
// loop over one shape inlines its function (see WithShapeRow).

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>

#include "channel/recording/RecordingChannel.h"

struct TTransitionShapeRow {
  TTransitionShape shape;
  std::string_view name;   // "lorentz": as options and tables write it
  std::string_view title;  // "Lorentzian": as the detection window shows it
  // s(t) and T s'(t) at density Ds, t in bit periods.
  double (*response)(double t, double density);
  double (*slope)(double t, double density);
  // SNR_t needs a finite transition energy int s^2: the Lorentzian's pulse has
  // one, a tanh or erf step has not.
  bool hasTransitionSnr;
  std::string_view densityAxis;  // what Ds means for this shape, as a figure's axis says it
};

namespace transition_shapes {

// 2 erfinv(1/2): erf(kErfScale t / Ds) is 1/2 at t = Ds/2, the same T50 as tanh(ln 3 t / Ds).
inline constexpr double kErfScale = 0.95387255240893975;
inline constexpr double kLn3 = 1.0986122886681098;

inline double LorentzResponse(double t, double density) {
  const double u = 2 * t / density;
  return 1 / (1 + u * u);
}

inline double LorentzSlope(double t, double density) {
  const double u = 2 * t / density;
  const double denominator = 1 + u * u;
  return -4 * u / (density * denominator * denominator);
}

inline double TanhResponse(double t, double density) { return std::tanh(kLn3 * t / density); }

inline double TanhSlope(double t, double density) {
  const double a = kLn3 / density;
  const double c = std::cosh(a * t);  // sech^2 without the cancellation of 1 - tanh^2
  return a / (c * c);
}

inline double ErfResponse(double t, double density) { return std::erf(kErfScale * t / density); }

inline double ErfSlope(double t, double density) {
  const double a = kErfScale / density;
  const double x = a * t;
  return a * (2 / std::sqrt(std::numbers::pi)) * std::exp(-x * x);
}

inline constexpr std::string_view kPulseWidthAxis = "Normalised density Ds = PW50/T";
inline constexpr std::string_view kRiseTimeAxis = "Normalised density Ds = T50/T (50 % to 50 % rise of the step)";

// In the order of TTransitionShape, so that a shape is its row's index.
inline constexpr std::array<TTransitionShapeRow, 3> kRows{{
    {TTransitionShape::Lorentz, "lorentz", "Lorentzian", LorentzResponse, LorentzSlope, true, kPulseWidthAxis},
    {TTransitionShape::Tanh, "tanh", "tanh", TanhResponse, TanhSlope, false, kRiseTimeAxis},
    {TTransitionShape::Erf, "erf", "erf", ErfResponse, ErfSlope, false, kRiseTimeAxis},
}};

}  // namespace transition_shapes

// Every shape, in the order the options list them (the detection window steps through them in this order).
inline std::span<const TTransitionShapeRow> TransitionShapes() { return transition_shapes::kRows; }
inline const TTransitionShapeRow& ShapeRow(TTransitionShape shape) {
  return transition_shapes::kRows[static_cast<std::size_t>(shape)];
}
// The row of the word `name` ("lorentz", "tanh", "erf"), or none.
std::optional<TTransitionShape> ShapeNamed(std::string_view name);

// f(row) with the row of `shape` a constant, so that a loop in f calls its
// functions inline rather than through the row's pointers.
template <class TFunction>
decltype(auto) WithShapeRow(TTransitionShape shape, TFunction f) {
  using transition_shapes::kRows;
  static_assert(kRows.size() == 3, "a case a shape");
  switch (shape) {
    case TTransitionShape::Tanh: return f(kRows[1]);
    case TTransitionShape::Erf: return f(kRows[2]);
    case TTransitionShape::Lorentz: break;
  }
  return f(kRows[0]);
}
