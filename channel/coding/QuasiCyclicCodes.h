#pragma once
// The quasi-cyclic codes the program knows by name, each expanded from a base
// matrix of circulant shifts: entry p >= 0 of row i, column j is the z x z
// identity shifted right by p (row r of the block has its 1 in column
// (r + p) mod z), -1 the all-zero block.
//   802.16e:1/2:N, 802.16e:5/6:N  N = 576 ... 2304 in steps of 96, z = N / 24;
//                                 the shifts are given for z = 96 and scale to
//                                 floor(p z / 96) for p > 0
//   802.11n:5/6:648               z = 27, its own table
// The information bits are the first k columns; the parity columns end in the
// dual-diagonal staircase.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/coding/ParityCheck.h"

// The code of that name, or none where no table has it.
std::optional<TLdpcCode> QuasiCyclicCodeNamed(std::string_view name);

// The names as --help gives them: "802.16e:1/2:N, 802.16e:5/6:N (N = 576 ... 2304 in steps of 96), 802.11n:5/6:648".
std::string QuasiCyclicCodeNames();

// H of a base matrix expanded with circulants of size z.
TParityCheck ExpandBase(const std::vector<std::vector<int>>& base, int z);
