/*
 * Computes noiseless levels for a target by walking a shift register of past bits, and looks up
 * fixed targets by name.
 */
#include "channel/targets/PartialResponseTarget.h"

#include <stdexcept>
#include <string>

#include "channel/targets/TargetTable.h"

double TPartialResponseTarget::SignalPower() const {
  double sum = 0;
  for (double gi : g) sum += gi * gi;
  // Each term g_i x / 2 has variance g_i^2 / 4, and independent terms add.
  return sum / 4;
}

double TPartialResponseTarget::BranchLevel(int state, int bit) const {
  // x_k from the new bit, x_{k-i} from bit i-1 of the state.
  double level = g[0] * (2 * bit - 1);
  // A 0 bit counts as -1, so zero history still contributes: g = 1, 0, -1 with state 0 and bit 1
  // gives (1 + 1) / 2 = 1.
  for (std::size_t i = 1; i < g.size(); ++i) level += g[i] * (2 * ((state >> (i - 1)) & 1) - 1);
  return level / 2;
}

void NoiselessSamples(const TPartialResponseTarget& target, std::span<const std::uint8_t> written,
                      std::span<double> out) {
  const int memory = target.Memory(), mask = target.States() - 1;
  int state = 0;  // c_{k-1} in bit 0 ... c_{k-m} in bit m-1
  for (std::size_t k = 0; k < written.size(); ++k) {
    out[k] = target.BranchLevel(state, written[k]);
    // The mask drops the oldest bit: with memory 2, state 3 and bit 0 give 6 & 3 = 2.
    state = memory > 0 ? ((state << 1) | written[k]) & mask : 0;
  }
}

TPartialResponseTarget NamedTarget(std::string_view name) {
  for (const TTargetRow& row : TargetTable())
    if (row.name == name && !row.Generalised()) return {std::string(row.name), row.g};
  throw std::invalid_argument("unknown target \"" + std::string(name) +
                              "\": choose pr4, epr4, e2pr4, pr2, pr1221 or dicode");
}
