#include "app/commands/detect/SampleReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "messages/MessageText.h"

namespace {

// Longer tokens are no numbers this program writes; only their start is kept for the message.
constexpr std::size_t kMaxTokenLength = 64;

// A decimal number out of range whose magnitude is below the smallest double (1e-400), not above the largest.
bool IsBelowSmallestNumber(std::string_view decimal) {
  const std::string text(decimal);
  return std::fabs(std::strtod(text.c_str(), nullptr)) < 1;
}

// The UTF-8 byte-order mark some editors put before the text: no part of the samples.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class SampleParser {
 public:
  // Reserved whole at once: the array never moves, and only the pages the
  // samples fill take memory.
  explicit SampleParser(std::size_t maxSamples) : maxSamples_(maxSamples) { samples_.reserve(maxSamples); }

  void Feed(std::string_view text) {
    for (const char c : text) Take(c);
  }
  std::vector<double> Finish() {
    EndToken();
    return std::move(samples_);
  }

 private:
  void Take(char c) {
    if (++sinceNumber_ > kMaxBytesWithoutNumber) FailOnGap();
    if (c == '\n') {
      EndToken();
      inComment_ = false;
      ++line_;
    } else if (inComment_) {
    } else if (c == '#') {
      EndToken();
      inComment_ = true;
    } else if (c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
      EndToken();
    } else if (token_.size() < kMaxTokenLength) {
      token_.push_back(c);
    } else {
      Fail(QuotedForMessage(token_ + "...") + " is not a finite number");
    }
  }

  [[noreturn]] void FailOnGap() const {
    Fail("more than " + std::to_string(kMaxBytesWithoutNumber) + " bytes without a number");
  }

  void EndToken() {
    if (token_.empty()) return;
    std::string_view text = token_;
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = stop == text.data() + text.size();
    if (whole && error == std::errc::result_out_of_range && IsBelowSmallestNumber(text))
      Fail(QuotedForMessage(token_) + " is too small to represent (the smallest is about 4.9e-324)");
    if (error != std::errc() || !whole || !std::isfinite(value))
      Fail(QuotedForMessage(token_) + " is not a finite number");
    if (samples_.size() == maxSamples_)
      Fail(QuotedForMessage(token_) + " is one sample more than the " + std::to_string(maxSamples_) + " allowed");
    samples_.push_back(value);
    token_.clear();
    sinceNumber_ = 0;
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw SampleInputError("line " + std::to_string(line_) + ": " + what);
  }

  std::size_t maxSamples_;
  std::vector<double> samples_;
  std::string token_;
  std::size_t sinceNumber_ = 0;
  bool inComment_ = false;
  std::size_t line_ = 1;
};

}  // namespace

std::vector<double> ReadSamples(std::FILE* input, std::size_t maxSamples) {
  SampleParser parser(maxSamples);
  std::vector<char> buffer(1 << 16);
  bool first = true;
  while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), input)) {
    std::string_view piece(buffer.data(), got);
    if (first && piece.starts_with(kByteOrderMark)) piece.remove_prefix(kByteOrderMark.size());
    first = false;
    parser.Feed(piece);
  }
  if (std::ferror(input)) throw SampleInputError(std::string("cannot read the samples: ") + std::strerror(errno));
  return parser.Finish();
}
