#pragma once
// Gaussian elimination of H over GF(2), on dense rows of 64-bit words. Pivots
// are taken from the last column towards the first, so a code whose last m
// columns are independent (the quasi-cyclic tables' parity part) keeps its
// information bits in the first k columns.

#include <cstdint>
#include <vector>

#include "channel/coding/ParityCheck.h"

struct TReducedParityCheck {
  int n = 0;
  int rank = 0;
  std::vector<int> pivotColumns;                 // one a pivot row: the parity positions
  std::vector<std::vector<std::uint64_t>> rows;  // the pivot rows, fully reduced (each pivot column appears in one row)
  std::vector<int> informationColumns;           // the other n - rank columns, increasing
};

TReducedParityCheck ReduceParityCheck(const TParityCheck& h);

inline bool Gf2Bit(const std::vector<std::uint64_t>& row, int column) {
  return (row[static_cast<std::size_t>(column) / 64] >> (column % 64)) & 1u;
}
