/*
 * Packs the sparse H into 64-bit words and reduces it by Gauss-Jordan elimination, where adding
 * two rows is a word-wise XOR. The columns then split into pivots and the rest, the split the
 * Gaussian encoder builds on.
 */
#include "channel/coding/Gf2Elimination.h"

#include <algorithm>
#include <utility>

namespace {

using TRow = std::vector<std::uint64_t>;

std::vector<TRow> DenseRows(const TParityCheck& h) {
  const std::size_t words = (static_cast<std::size_t>(h.n) + 63) / 64;
  std::vector<TRow> dense(h.rows.size(), TRow(words, 0));
  for (std::size_t r = 0; r < h.rows.size(); ++r)
    for (const int v : h.rows[r]) dense[r][static_cast<std::size_t>(v) / 64] ^= std::uint64_t{1} << (v % 64);
  return dense;
}

void AddRow(TRow& into, const TRow& row) {
  for (std::size_t w = 0; w < into.size(); ++w) into[w] ^= row[w];
}

}  // namespace

TReducedParityCheck ReduceParityCheck(const TParityCheck& h) {
  std::vector<TRow> rows = DenseRows(h);
  TReducedParityCheck reduced;
  reduced.n = h.n;
  std::size_t next = 0;  // rows above this one hold pivots
  for (int column = h.n - 1; column >= 0 && next < rows.size(); --column) {
    std::size_t pivot = next;
    while (pivot < rows.size() && !Gf2Bit(rows[pivot], column)) ++pivot;
    // No remaining row has a 1 here, so the column ends up among the information columns.
    if (pivot == rows.size()) continue;
    std::swap(rows[pivot], rows[next]);
    // Rows above are cleared too, not only those below. Earlier pivot columns stay intact, since
    // row next already holds 0 in them.
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (r != next && Gf2Bit(rows[r], column)) AddRow(rows[r], rows[next]);
    reduced.pivotColumns.push_back(column);
    ++next;
  }
  reduced.rank = static_cast<int>(next);
  // Rows past the rank are all zero by now: they came from dependent checks.
  rows.resize(next);
  reduced.rows = std::move(rows);
  std::vector<bool> isPivot(static_cast<std::size_t>(h.n), false);
  for (const int column : reduced.pivotColumns) isPivot[static_cast<std::size_t>(column)] = true;
  for (int column = 0; column < h.n; ++column)
    if (!isPivot[static_cast<std::size_t>(column)]) reduced.informationColumns.push_back(column);
  return reduced;
}
