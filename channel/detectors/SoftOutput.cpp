/*
 * Reads LLRs value by value, as bits by their sign or with the a-priori part taken off. Sizes are
 * checked before the first write, so a mismatch leaves the output untouched.
 */
#include "channel/detectors/SoftOutput.h"

#include <stdexcept>

void HardDecisions(std::span<const double> llr, std::span<std::uint8_t> bits) {
  if (llr.size() != bits.size()) throw std::invalid_argument("one hard decision a soft value");
  for (std::size_t k = 0; k < llr.size(); ++k) bits[k] = llr[k] > 0 ? 1 : 0;
}

void ExtrinsicLlr(std::span<const double> posterior, std::span<const double> apriori, std::span<double> out) {
  if (out.size() != posterior.size() || (!apriori.empty() && apriori.size() != posterior.size()))
    throw std::invalid_argument("the extrinsic values need one a-posteriori and one a-priori value a bit");
  // Index k reads only its own inputs, so out may be posterior itself.
  for (std::size_t k = 0; k < posterior.size(); ++k)
    out[k] = apriori.empty() ? posterior[k] : posterior[k] - apriori[k];
}
