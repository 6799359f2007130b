#pragma once
// The short note a number field shows beside itself when it took a typed
// number other than as typed, so that a value is never changed in silence:
// "30 dB at most", "0 dB at least", or "rounded to 12.5" (with the digits the
// field shows); empty when the number was taken as typed.

#include <string>
#include <string_view>

struct TFieldRule {
  double lowest, highest;
  int decimals;           // digits after the point that the field shows
  std::string_view unit;  // "dB"
};

std::string AdjustedValueNote(double typed, double used, const TFieldRule& rule);
