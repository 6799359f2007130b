/*
 * Detects bits by a forward pass that keeps, for each sample and state, the cheaper of two
 * predecessors by squared distance, then a backward pass that follows those stored choices. The
 * only link between the passes is the decisions table, laid out as 16 bytes per sample.
 */
#include "TextbookViterbi.h"

#include <limits>

std::vector<std::uint8_t> TextbookViterbi(std::span<const double> samples) {
  constexpr int kStates = 16, kTail = 4;
  const std::size_t steps = samples.size();
  std::vector<std::uint8_t> decisions(steps * kStates);
  double metric[kStates], next[kStates];
  // Only state 0 starts at a finite cost, so the bits before the first sample count as zeros.
  for (int s = 0; s < kStates; ++s) metric[s] = s == 0 ? 0 : std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < steps; ++k) {
    for (int s = 0; s < kStates; ++s) {
      // State s holds b[k] in bit 0 ... b[k-3] in bit 3; its predecessors differ in b[k-4] = x.
      const int b0 = s & 1, b1 = (s >> 1) & 1, b3 = (s >> 3) & 1;
      double best = 0;
      int bestX = 0;
      for (int x = 0; x < 2; ++x) {
        const double level = b0 + 2 * b1 - 2 * b3 - x;  // b[k] + 2 b[k-1] - 2 b[k-3] - b[k-4]
        const double d = samples[k] - level;
        const double candidate = metric[(s >> 1) | (x << 3)] + d * d;
        if (x == 0 || candidate < best) {
          best = candidate;
          bestX = x;
        }
      }
      next[s] = best;
      decisions[k * kStates + s] = static_cast<std::uint8_t>(bestX);
    }
    for (int s = 0; s < kStates; ++s) metric[s] = next[s];
  }
  std::vector<std::uint8_t> bits(steps >= kTail ? steps - kTail : 0);
  int state = 0;
  for (std::size_t k = steps; k-- > 0;) {
    if (k < bits.size()) bits[k] = static_cast<std::uint8_t>(state & 1);
    // Undoes one step: state 5 with decision 1 came from 2 | 8 = 10.
    state = (state >> 1) | (decisions[k * kStates + state] << 3);
  }
  return bits;
}
