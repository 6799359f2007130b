#pragma once
// What a soft-output detector's values give: hard decisions, and the extrinsic
// values an iterative decoder passes on. Every value is an LLR,
// log(P(c = 1) / P(c = 0)); positive means 1.

#include <cstdint>
#include <span>

// c_k = 1 iff llr[k] > 0 (an LLR of 0 gives 0).
void HardDecisions(std::span<const double> llr, std::span<std::uint8_t> bits);

// The extrinsic values out[k] = posterior[k] - apriori[k]: what detection
// added to what was known before it (apriori empty: nothing was, out = posterior).
// Throws std::invalid_argument when the sizes do not match.
void ExtrinsicLlr(std::span<const double> posterior, std::span<const double> apriori, std::span<double> out);
