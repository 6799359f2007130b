/*
 * Builds the column lists of a sparse H from its rows, counts its ones and checks words against
 * it.
 */
#include "channel/coding/ParityCheck.h"

#include <utility>

int TParityCheck::Edges() const {
  int edges = 0;
  for (const std::vector<int>& row : rows) edges += static_cast<int>(row.size());
  return edges;
}

TParityCheck ParityCheckFromRows(int n, std::vector<std::vector<int>> rows) {
  TParityCheck h;
  h.n = n;
  h.rows = std::move(rows);
  h.columns.assign(static_cast<std::size_t>(n), {});
  // Checks are visited in increasing order, so every column list comes out sorted without a sort.
  for (int check = 0; check < h.Checks(); ++check)
    for (const int variable : h.rows[static_cast<std::size_t>(check)])
      h.columns[static_cast<std::size_t>(variable)].push_back(check);
  return h;
}

bool SyndromeIsZero(const TParityCheck& h, const std::vector<unsigned char>& word) {
  for (const std::vector<int>& row : h.rows) {
    // XOR of the bytes is the parity only while each is 0 or 1.
    unsigned parity = 0;
    for (const int variable : row) parity ^= word[static_cast<std::size_t>(variable)];
    if (parity != 0) return false;
  }
  return true;
}
