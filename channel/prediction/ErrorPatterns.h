#pragma once
// Error patterns on the written bits, eps_k = c'_k - c_k: the first bit wrong
// (eps_0 = 1; a pattern's negation moves every figure here alike), each later
// one -1, 0 or +1. Trailing zeros make the shorter patterns, so the 3^(bits-1)
// patterns of `bits` places are every pattern up to that length; those with
// long runs of zeros inside are two events, never nearer than their parts.

#include <vector>

template <typename Visit>
void ForEachErrorPattern(int bits, Visit&& visit) {
  std::vector<int> pattern(static_cast<std::size_t>(bits), 0);
  if (bits < 1) return;
  pattern[0] = 1;
  for (;;) {
    visit(static_cast<const std::vector<int>&>(pattern));
    // Count in base 3 over places 1 ... bits - 1, digits 0, 1, -1.
    std::size_t place = 1;
    for (; place < pattern.size(); ++place) {
      pattern[place] = pattern[place] == 0 ? 1 : pattern[place] == 1 ? -1 : 0;
      if (pattern[place] != 0) break;
    }
    if (place == pattern.size()) return;
  }
}
