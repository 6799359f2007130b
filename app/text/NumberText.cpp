/*
 * Relies on std::to_chars without a precision, which picks the shortest digits that read back
 * exactly and ignores the locale.
 */
#include "app/text/NumberText.h"

#include <charconv>

std::string ShortestDecimal(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating zero, so the text ends at result.ptr.
  return std::string(text, result.ptr);
}

std::string ShortestDecimals(std::span<const double> values) {
  std::string text;
  for (double value : values) {
    if (!text.empty()) text += ' ';
    text += ShortestDecimal(value);
  }
  return text;
}
