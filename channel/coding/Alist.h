#pragma once
// Parity-check matrices in the alist text format:
//   n m
//   largest column degree, largest row degree
//   the n column degrees
//   the m row degrees
//   n lines: each column's checks, numbered from 1 (zeros may pad a line to the largest degree)
//   m lines: each row's variables, numbered from 1 (likewise)
// The two lists must describe the same matrix. Nothing is taken on trust: a
// fault throws TAlistError with the line it is on.

#include <stdexcept>
#include <string_view>

#include "channel/coding/ParityCheck.h"

class TAlistError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Codes longer than this, or with more checks, are refused before anything is held for them.
constexpr int kLargestAlistSide = 1 << 20;

// H from the text of an alist file. Throws TAlistError: "line 5: variable 9 is beyond n = 7".
TParityCheck ParseAlist(std::string_view text);
