#pragma once
// Partial-response targets g(D) = g0 + g1 D + ... with g0 = 1 and memory
// m = len(g) - 1 <= 4, and the levels the detector compares with. Written bits
// c in {0,1} are NRZ levels x = 2c - 1; the noiseless detector input is
// y_k = 1/2 sum_i g_i x_{k-i}, which equals sum_i g_i c_{k-i} (the program's 0/1
// levels) when sum g = 0.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxTargetMemory = 4;

struct TPartialResponseTarget {
  std::string name;       // "pr4", "epr4", "e2pr4", "pr2", "pr1221", "dicode", "gpr5" ...
  std::vector<double> g;  // g[0] = 1

  int Memory() const { return static_cast<int>(g.size()) - 1; }
  int States() const { return 1 << Memory(); }
  // E[y^2] for i.i.d. bits: |g|^2 / 4.
  double SignalPower() const;
  // The noiseless level of the branch into bit `bit` from `state`, the state
  // holding c_{k-1} in bit 0 ... c_{k-m} in bit m-1: 1/2 sum_i g_i x_{k-i}.
  double BranchLevel(int state, int bit) const;
};

// The noiseless detector input of written bits c (the frame's tail included),
// from the zero history: out[k] = 1/2 sum_i g_i x_{k-i}, x = 2c - 1, c_{k-i} = 0 for k < i.
// The spans have the same length.
void NoiselessSamples(const TPartialResponseTarget& target, std::span<const std::uint8_t> written,
                      std::span<double> out);

// The fixed targets of channel/targets/TargetTable.h: pr4, epr4, e2pr4, pr2, pr1221, dicode. Throws
// std::invalid_argument for another name.
TPartialResponseTarget NamedTarget(std::string_view name);
