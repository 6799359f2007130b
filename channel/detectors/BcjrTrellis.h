#pragma once
// The trellis the soft-output (BCJR) detector walks, and its passes. Target G
// of memory M = 1 ... 6 (2 ... 64 states); state s = c[k-1] + 2 c[k-2] + ...
// + 2^(M-1) c[k-M] before step k, as the Viterbi trellis (ViterbiTrellis.h).
// The new bit c leads from s to n = c + 2 (s mod 2^(M-1)); n's predecessors are
// (n >> 1) + 2^(M-1) j, j = 0, 1. The branch log-likelihood of step k is
//   gamma = (z - level)^2 * (-1 / (2 sigma^2)) + prior(c),
// prior(1) = +La_k / 2, prior(0) = -La_k / 2 for a data bit with a-priori
// value La_k = log(P(c = 1) / P(c = 0)) (zero without one), prior 0 past the
// data, where only c = 0 branches exist. Forward metrics alpha start in state 0;
// backward metrics beta end in state 0 (terminated) or anywhere (unterminated).
// Both are lowered by their largest value at every step, which leaves the
// a-posteriori values unchanged:
//   LLR_k = (+) over odd n of (alpha_{k+1}(n) + beta_{k+1}(n))
//         - (+) over even n of the same,
// alpha_{k+1}(n) summing both branches into n, whose new bit is n's bit 0.
// (+) is max (max-log) or the Jacobian logarithm max(a, b) + log1p(exp(-|a - b|))
// (log-map). So that every pass gives the same bits, each does the same
// arithmetic in the same order: d = z - level, (d d) times the scale, plus the
// prior, plus the metric; max(a, b) is a > b ? a : b; a sum over states folds
// halves, v[i] (+)= v[i + w] for w = S/2, S/4, ... (to w = 2 for an LLR, whose
// v[1] then holds the odd states and v[0] the even; to w = 1 for the largest,
// which is made +0 if it is -0 before it is subtracted).

#include <cstddef>
#include <limits>
#include <span>

namespace bcjr {

constexpr int kMaxMemory = 6;
constexpr int kMaxStates = 1 << kMaxMemory;
constexpr double kImpossible = -std::numeric_limits<double>::infinity();

struct TTrellis {
  int memory = 0;
  // into[j][n]: the level of the branch into n from (n >> 1) + 2^(M-1) j;
  // outOf[c][s]: the level of the branch out of s with new bit c. Unused states hold 0.
  alignas(64) double into[2][kMaxStates] = {};
  alignas(64) double outOf[2][kMaxStates] = {};

  int States() const { return 1 << memory; }
};

// One frame for a pass. input: the K' samples on the trellis; the first
// dataBits are data, the rest known zeros; apriori: La of the data bits, or empty.
struct TFrame {
  std::span<const double> input;
  std::span<const double> apriori;
  std::size_t dataBits = 0;
  bool terminated = true;
  double scale = 0;  // -1 / (2 sigma^2)
};

// A pass: the LLRs of the frame's data bits into llr (dataBits of them);
// alpha is room for (K' + 1) 2^M forward metrics, left holding them.
using TSoftPass = void(const TTrellis& trellis, const TFrame& frame, double* alpha, std::span<double> llr);

// The scalar twins, and the vector passes beside them (BcjrAvx2.cpp, BcjrAvx512.cpp).
TSoftPass MaxLogScalar, MaxLogAvx2, MaxLogAvx512;
TSoftPass LogMapScalar, LogMapAvx2, LogMapAvx512;

// log1p(exp(-d)) for d >= 0: the Jacobian logarithm's correction, one function for every pass.
double JacobianCorrection(double difference);

}  // namespace bcjr
