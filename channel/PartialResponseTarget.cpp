#include "channel/PartialResponseTarget.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

struct TNamedTargetRow {
  std::string_view name;
  std::vector<double> g;
};

// The integer targets of the (1 - D)(1 + D)^n family, and those for perpendicular recording.
const std::array<TNamedTargetRow, 6>& NamedTargets() {
  static const std::array<TNamedTargetRow, 6> targets{{
      {"dicode", {1, -1}},
      {"pr4", {1, 0, -1}},
      {"epr4", {1, 1, -1, -1}},
      {"e2pr4", {1, 2, 0, -2, -1}},
      {"pr2", {1, 2, 1}},
      {"pr1221", {1, 2, 2, 1}},
  }};
  return targets;
}

}  // namespace

double TPartialResponseTarget::SignalPower() const {
  double sum = 0;
  for (double gi : g) sum += gi * gi;
  return sum / 4;
}

double TPartialResponseTarget::BranchLevel(int state, int bit) const {
  // x_k from the new bit, x_{k-i} from bit i-1 of the state.
  double level = g[0] * (2 * bit - 1);
  for (std::size_t i = 1; i < g.size(); ++i) level += g[i] * (2 * ((state >> (i - 1)) & 1) - 1);
  return level / 2;
}

TPartialResponseTarget NamedTarget(std::string_view name) {
  for (const TNamedTargetRow& row : NamedTargets())
    if (row.name == name) return {std::string(row.name), row.g};
  throw std::invalid_argument("unknown target \"" + std::string(name) +
                              "\": choose pr4, epr4, e2pr4, pr2, pr1221 or dicode");
}
