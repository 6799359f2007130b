#pragma once
// What the coding commands ask for: the code, by name or alist file, and how it is decoded.

#include <string>

#include "channel/coding/DecoderSettings.h"

struct TCodingRequest {
  std::string code;  // a quasi-cyclic table's name, or an alist file
  TDecoderSettings decoder;
};
