#pragma once
// A yardstick for the detectors: the 16-state E2PR4 Viterbi detector as a
// textbook writes it, plainly, in the program's build. For each sample and each
// state, both candidate metrics with the branch level worked out inline, the
// smaller kept with a decision byte per state; then the trace back from state 0.

#include <cstdint>
#include <span>
#include <vector>

// samples: the data samples and the 4 tail samples (0/1 levels); returns the detected precoded bits.
std::vector<std::uint8_t> TextbookViterbi(std::span<const double> samples);
