#pragma once
// The first three runs that every start of the program shows, as the four
// sequences each of them prints: the known answers that tests check the channel
// model, the replayed series and the program's window against.

#include <array>

namespace golden {

struct Run {
  const char* raw;
  const char* precoded;
  const char* nrzi;
  std::array<int, 40> sampled;
};

// One run a block, twenty sampled values a line.
// clang-format off
inline constexpr Run kRuns[] = {
    {"0000111000011000111110101011011110011101", "0000111011110111100000101001111001111010",
     "0000100110001100010000111101000101000111",
     {0, 0, 0, 0, 1, 3, 3, 0, -2, 0, 2, 1, -1, -2, 0, 2, 1, -1, -3, -3,
      -1, 0, 1, 2, 1, 0, -1, -1, 2, 3, 1, -1, -3, -2, 2, 3, 1, -1, -2, -1}},
    {"0000100111010001001110100110111101100000", "0000100101000101011011001010010100110011",
     "0000110111100111110110101111011110101010",
     {0, 0, 0, 0, 1, 2, 0, -1, 1, 1, 0, -1, -2, 0, 2, 1, 0, 0, 1, 1,
      -1, 0, 1, -2, -2, 1, 1, 0, -1, -1, 1, 1, 0, -1, -1, 2, 2, -2, -2, 2}},
    {"0001100010111111001111101110100000011000", "0001100100101101111000001110011001111111",
     "0001010110111011000100001001010101000000",
     {0, 0, 0, 1, 3, 2, -2, -2, 1, 0, -1, 1, 1, 1, 1, -1, 0, 2, 1, -1,
      -3, -3, -1, 0, 1, 3, 3, 0, -3, -2, 2, 2, -2, -2, 2, 3, 1, 0, 0, 0}},
};
// clang-format on

}  // namespace golden
