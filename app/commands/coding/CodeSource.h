#pragma once
// The code a --code value names: a quasi-cyclic table by its name, else an
// alist file, read within bounds so that an endless input stops at once.

#include <stdexcept>
#include <string>

#include "channel/coding/ParityCheck.h"

// The one line that says why a code could not be had: "FILE: line 5: ...".
class TCodeSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

TLdpcCode LoadCode(const std::string& source);
