/*
 * Builds the target rows on first use and finds one by word. Making a fixed row runs the
 * minimum-distance search, so the first reader of the table waits for those searches and later
 * ones get the finished rows. The rows sit in a static vector that stays unchanged, which keeps
 * the span and the row pointers handed out valid until the program ends.
 */
#include "channel/targets/TargetTable.h"

#include <array>
#include <string>
#include <utility>

namespace {

struct TTargetWord {
  std::string_view word, name;
};

// The generalised target of five coefficients has two more words: the bare
// family name, and the detection window's.
constexpr std::array<TTargetWord, 2> kOtherWords{{{"gpr", "gpr:5"}, {"optimised", "gpr:5"}}};

TTargetRow FixedRow(std::string_view name, std::string_view title, std::vector<double> g, bool offered = true) {
  TTargetRow row;
  row.name = name, row.title = title, row.length = static_cast<int>(g.size()), row.offered = offered;
  // The length and the distance both read g, so moving it into the row has to come after them.
  row.leastDistance = FindTargetMinimumDistance({std::string(name), g});
  row.g = std::move(g);
  return row;
}

// Leaves g empty, which is what Generalised() tests, so the length has to be given.
TTargetRow GeneralisedRow(std::string_view name, std::string_view title, int length) {
  TTargetRow row;
  row.name = name, row.title = title, row.length = length;
  return row;
}

std::vector<TTargetRow> BuiltTable() {
  // The integer targets of the (1 - D)(1 + D)^n family, and those for perpendicular recording.
  return {FixedRow("pr4", "PR4", {1, 0, -1}),
          FixedRow("epr4", "EPR4", {1, 1, -1, -1}),
          FixedRow("e2pr4", "E2PR4", {1, 2, 0, -2, -1}),
          GeneralisedRow("gpr:2", "gpr:2", 2),
          GeneralisedRow("gpr:3", "gpr:3", 3),
          GeneralisedRow("gpr:4", "gpr:4", 4),
          GeneralisedRow("gpr:5", "optimised", 5),
          FixedRow("pr2", "PR2", {1, 2, 1}),
          FixedRow("pr1221", "PR1221", {1, 2, 2, 1}),
          FixedRow("dicode", "dicode", {1, -1}, false)};
}

}  // namespace

std::span<const TTargetRow> TargetTable() {
  static const std::vector<TTargetRow> rows = BuiltTable();
  return rows;
}

const TTargetRow* TargetRowNamed(std::string_view word) {
  // An alias becomes a row's name before the scan: "gpr" turns into "gpr:5", which is no alias
  // itself.
  for (const TTargetWord& other : kOtherWords)
    if (word == other.word) word = other.name;
  for (const TTargetRow& row : TargetTable())
    if (row.name == word) return &row;
  return nullptr;
}
