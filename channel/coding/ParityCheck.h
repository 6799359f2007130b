#pragma once
// A binary parity-check matrix H in sparse form: for each check (row) the
// variables (columns) it joins, and for each variable its checks, both in
// increasing order. The rows are what the decoders walk; the columns serve
// the girth search and the encoders.

#include <string>
#include <vector>

struct TParityCheck {
  int n = 0;                              // variables: the code's length
  std::vector<std::vector<int>> rows;     // m checks, each its variables
  std::vector<std::vector<int>> columns;  // n variables, each its checks

  int Checks() const { return static_cast<int>(rows.size()); }
  int Edges() const;
};

// H from its rows (each sorted, no repeats, every index in 0 ... n - 1), with the columns filled in.
TParityCheck ParityCheckFromRows(int n, std::vector<std::vector<int>> rows);

// Whether every check of H holds on the word (one byte 0 or 1 a variable).
bool SyndromeIsZero(const TParityCheck& h, const std::vector<unsigned char>& word);

// A named code: its H, the name it goes by, and (for the quasi-cyclic tables)
// the base matrix of shifts and the circulant size it was expanded with.
struct TLdpcCode {
  std::string name;
  TParityCheck h;
  std::vector<std::vector<int>> base;  // empty for a code read from a file
  int z = 0;
};
