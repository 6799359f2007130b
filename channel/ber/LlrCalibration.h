#pragma once
// How well a detector's LLRs are calibrated: an exact LLR of magnitude |L|
// has the wrong sign with probability 1 / (1 + e^|L|). In bins of |LLR| the
// measured fraction of sign errors is set against that, with its exact
// (Clopper-Pearson) 95 % binomial interval. The ideal value of a bin is
// averaged over its own bits, so a wide bin does not bias it.

#include <cstdint>
#include <vector>

#include "channel/ber/LlrHistogram.h"

struct TBinomialInterval {
  double low, high;
};

// The exact 95 % interval of a probability from k successes in n trials (n > 0):
// [B(0.025; k, n - k + 1), B(0.975; k + 1, n - k)], 0 for k = 0 and 1 for k = n at the open ends.
TBinomialInterval ClopperPearson95(std::uint64_t k, std::uint64_t n);

struct TCalibrationBin {
  double low = 0, high = 0;  // the |LLR| it holds, [low, high); high infinite for the last
  std::uint64_t bits = 0, signErrors = 0;
  double meanMagnitude = 0;  // the mean |LLR| of its bits
  double measured = 0;       // signErrors / bits
  double ideal = 0;          // the mean of 1 / (1 + e^|LLR|) over its bits
  TBinomialInterval interval{0, 1};
};

// The bins of |LLR| `width` wide (a whole number of kLlrBinWidth, at least one)
// that hold bits, from 0 up. Throws std::invalid_argument for another width.
std::vector<TCalibrationBin> CalibrationBins(const TLlrHistogram& histogram, double width);
