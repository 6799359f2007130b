#pragma once
// The fields of a sweep table's row line read back, for every table's
// columns alike; each reader throws std::runtime_error naming the line and
// the field that is wrong ("line 7: '1x' is not a count").

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

[[noreturn]] void FailOnRowField(std::size_t lineNumber, std::string_view field, std::string_view what);

// The line's fields; exactly `columns` of them.
std::vector<std::string_view> ReadRowFields(std::string_view line, std::size_t lineNumber, std::size_t columns);

// A number in its shortest form as the table writes it; `what` names it ("a count").
template <class Number>
Number ReadRowNumber(std::string_view field, std::size_t lineNumber, std::string_view what) {
  Number value{};
  const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || stop != field.data() + field.size())
    FailOnRowField(lineNumber, field, what);
  return value;
}

// A decimal with at most three decimals ("12.5", a SNR in dB or a density), as thousandths.
long ReadRowMilli(std::string_view field, std::size_t lineNumber, std::string_view what);
