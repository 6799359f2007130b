#pragma once
// Noisy samples as text: decimal numbers separated by white space, commas or
// new lines, '#' starting a comment to the end of the line. A UTF-8
// byte-order mark before the text is skipped. They are read in
// pieces straight into an array of numbers; the text is never kept whole.
//
// Every endless input ends the read at once with an error: a token longer
// than 64 characters, more than kMaxBytesWithoutNumber bytes without a number
// (white space, empty lines, a comment) or a sample over the limit is refused
// as soon as it is seen, whatever follows it (/dev/zero, `yes ''`).

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

// Bad input: the message names the line and the token, or says what is wrong.
class SampleInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr std::size_t kMaxDetectSamples = 10'000'000;
constexpr std::size_t kMaxBytesWithoutNumber = 1 << 20;

// Reads every sample of `input` (at most maxSamples, finite numbers only);
// throws SampleInputError.
std::vector<double> ReadSamples(std::FILE* input, std::size_t maxSamples = kMaxDetectSamples);
