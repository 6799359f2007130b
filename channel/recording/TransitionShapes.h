#pragma once
// The read-back shapes a recording channel offers, one row each: the word the
// command line, the tables and the detection window read, the window's title
// for it, its transition response and slope, whether SNR_t exists for it, and
// the words of a density axis. Everything that names or evaluates a shape
// reads this table.

#include <optional>
#include <span>
#include <string_view>

#include "channel/RecordingChannel.h"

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

// Every shape, in the order the options list them (the detection window steps through them in this order).
std::span<const TTransitionShapeRow> TransitionShapes();
const TTransitionShapeRow& ShapeRow(TTransitionShape shape);
// The row of the word `name` ("lorentz", "tanh", "erf"), or none.
std::optional<TTransitionShape> ShapeNamed(std::string_view name);
