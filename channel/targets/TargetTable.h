#pragma once
// The targets a recording channel's equaliser aims at, one row each: the word
// the options, the tables and the detection window read, the window's title,
// the coefficients, the memory and, for a fixed target, its least-distance
// error events (found once, when the table is first read). A generalised
// target gpr:L has L coefficients that the equaliser's design chooses, so its
// distance comes with each design.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "channel/targets/PartialResponseTarget.h"
#include "channel/targets/TargetDistance.h"

struct TTargetRow {
  std::string_view name;                                // "e2pr4", "gpr:5": as options and tables write it
  std::string_view title;                               // "E2PR4", "optimised": as the detection window shows it
  std::vector<double> g;                                // g[0] = 1; empty for a generalised target
  int length = 0;                                       // the coefficients: memory + 1
  bool offered = true;                                  // the options offer it (dicode is the library's and its tests')
  std::optional<TTargetMinimumDistance> leastDistance;  // none for a generalised target

  bool Generalised() const { return g.empty(); }
  int Memory() const { return length - 1; }
};

// Every target, in the order the detection window steps through those it
// offers: the longitudinal family, the generalised ones, the perpendicular ones.
std::span<const TTargetRow> TargetTable();
// The row of a target's name, or of another word for one ("gpr" and the
// window's "optimised" are gpr:5); none for another word.
const TTargetRow* TargetRowNamed(std::string_view word);
