/*
 * Reads the option values of `ber` into a BerRequest and works out the bit budget and SNR points
 * that follow from it. Each Set function parses its text, returns an error message if it is wrong,
 * and otherwise stores the value and returns an empty string. A refused value leaves the request
 * as it was. CheckBerRequest comes after all of them, as it judges combinations that no single
 * option can see. SNR values are held as whole thousandths of a dB, so stepping and comparing them
 * is exact.
 */
#include "app/commands/sweeps/BerRequest.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "messages/MessageText.h"

namespace {

// A whole number: decimal digits, with a fraction and a power of ten when
// their value is whole (1e9, 2.5e4, 0.5e1), between low and high.
std::optional<std::uint64_t> ParseCount(std::string_view text, std::uint64_t low, std::uint64_t high) {
  // Without an exponent e is npos, and substr(0, npos) takes the whole text as the mantissa.
  const std::size_t e = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
  // Digits are needed on both sides of a point: ".5e1" and "5.e1" are refused, "0.5e1" is 5.
  if (whole.empty() || (point != std::string_view::npos && fraction.empty())) return std::nullopt;
  unsigned exponent = 0;
  if (e != std::string_view::npos) {
    const std::string_view exponentText = text.substr(e + 1);
    const auto [stop, error] =
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // from_chars stops at the first character it cannot use and reports overflow through error, so
    // both the stop position and the error are tested. The first character must be a digit, which
    // refuses signs as in "1e+9".
    if (exponentText.empty() || exponentText.front() < '0' || exponentText.front() > '9' || error != std::errc() ||
        stop != exponentText.data() + exponentText.size())
      return std::nullopt;
  }
  // Digits past the power of ten must be zeros; the rest shift into the whole part.
  while (fraction.size() > exponent) {
    // "1.50e1" loses its last 0 and gives 15, while "1.55e1" would leave half a unit and is
    // refused.
    if (fraction.back() != '0') return std::nullopt;
    fraction.remove_suffix(1);
  }
  std::uint64_t value = 0;
  const auto take = [&](char c) {
    // Asks whether value * 10 + digit would pass high, rearranged so that the test itself cannot
    // wrap, even with high at UINT64_MAX. With high 63 and value 6, the digit 3 passes, as 60 / 10
    // is 6, and 4 does not, as 59 / 10 is 5.
    if (c < '0' || c > '9' || value > (high - (c - '0')) / 10) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return true;
  };
  for (const char c : whole)
    if (!take(c)) return std::nullopt;
  for (const char c : fraction)
    if (!take(c)) return std::nullopt;
  // The zeros that the exponent still owes: "2.5e4" has taken 2 and 5, and three zeros make it
  // 25000. They go through take, so that an exponent too large for the range is refused.
  for (std::size_t i = fraction.size(); i < exponent; ++i)
    if (!take('0')) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::string CountError(std::string_view option, std::uint64_t low, std::uint64_t high, std::string_view text) {
  return std::string(option) + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
         ", not " + QuotedForMessage(text);
}

// A decimal number of dB with at most three decimals, as thousandths.
std::optional<long> ParseMilliDb(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  // Four digits before the point are enough for the range of --snr, which SetSnrRange checks, and
  // keep value below ten million, so that long cannot overflow.
  if (whole.empty() || whole.size() > 4 || fraction.size() > 3 || (point != std::string_view::npos && fraction.empty()))
    return std::nullopt;
  long value = 0;
  for (const char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Runs three times whatever was given, with zeros for absent decimals, so the result is in
  // thousandths: "9.5" goes 9, 95, 950, 9500.
  for (std::size_t i = 0; i < 3; ++i) {
    const char c = i < fraction.size() ? fraction[i] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::string SnrError(std::string_view text) {
  return "--snr needs FROM[:TO[:STEP]] in dB (-300 to 300, at most 3 decimals, FROM <= TO, STEP > 0, at most " +
         std::to_string(kMaxSnrPoints) + " points), not " + QuotedForMessage(text);
}

bool HasExtension(std::string_view file, std::string_view extension) {
  // The comparison is case-sensitive, so "ber.PNG" does not match ".png". A file named just ".png"
  // has no extension for std::filesystem and does not match either.
  return std::filesystem::path(file).extension() == extension;
}

std::string FileError(std::string_view option, std::string_view text) {
  if (text.empty()) return std::string(option) + " needs a file name";
  if (std::filesystem::path(text).filename().empty() || text.back() == '/')
    return std::string(option) + " needs a file name, not the folder " + QuotedForMessage(text);
  return {};
}

}  // namespace

// A budget given by --bits is rounded up to whole frames: 10000 bits in frames of 4096 become 3
// frames, 12288 bits. Without --bits it is maxBits as it stands, which need not be a whole number
// of frames.
std::uint64_t PointBitBudget(const BerRequest& request) {
  if (!request.bits) return request.maxBits;
  const auto frame = static_cast<std::uint64_t>(request.frameBits);
  return (*request.bits + frame - 1) / frame * frame;
}

std::uint64_t PointBitsAtMost(const BerRequest& request) {
  const auto frame = static_cast<std::uint64_t>(request.frameBits);
  // Rounds down to whole frames, but to no fewer than one: a limit of 1e9 with frames of 4096
  // gives 999997440 bits, and a limit of 1 gives 4096. A --bits budget is whole frames already and
  // passes unchanged.
  return std::max<std::uint64_t>(1, PointBitBudget(request) / frame) * frame;
}

std::vector<long> SnrPointsMilliDb(const SnrRange& range) {
  std::vector<long> points;
  // Needs a step above zero, or the loop would not end; SetSnrRange refuses others. The upper end
  // is a point only when a step lands on it: 6:7:0.4 gives 6, 6.4 and 6.8.
  for (long point = range.fromMilliDb; point <= range.toMilliDb; point += range.stepMilliDb) points.push_back(point);
  return points;
}

std::string MilliDbText(long milliDb) {
  const long magnitude = milliDb < 0 ? -milliDb : milliDb;
  std::string text(milliDb < 0 ? 1 : 0, '-');
  text.append(std::to_string(magnitude / 1000));
  // Adding 1000 and cutting the leading 1 keeps the zeros after the point: for -50 the remainder
  // 50 becomes "1050", then "050", then "05", and the text is "-0.05".
  std::string fraction = std::to_string(1000 + magnitude % 1000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string SetSnrRange(BerRequest& request, std::string_view text) {
  SnrRange range;
  const std::size_t first = text.find(':');
  // With no first colon there is nothing to search after, so second is npos too.
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  const std::optional<long> from = ParseMilliDb(text.substr(0, first));
  // A lone FROM is a sweep of one point, and a step left out is 1 dB.
  std::optional<long> to = from, step = 1000;
  // When there is no second colon the length computed here is huge, and substr cuts it to the end
  // of the text.
  if (first != std::string_view::npos) to = ParseMilliDb(text.substr(first + 1, second - first - 1));
  if (second != std::string_view::npos) step = ParseMilliDb(text.substr(second + 1));
  // The count of points is the quotient plus one, hence >= and not >: 6:16:1 has the quotient 10
  // and 11 points. The three values are tested for presence first, since the later terms read
  // them, and the step for being positive before it divides.
  if (!from || !to || !step || *step <= 0 || *to < *from || (*to - *from) / *step >= kMaxSnrPoints ||
      *from < kMinSnrMilliDb || *to > kMaxSnrMilliDb)
    return SnrError(text);
  range = {*from, *to, *step};
  request.snr = range;
  request.snrText = std::string(text);
  return {};
}

std::string SetBitBudget(BerRequest& request, std::string_view text) {
  const std::optional<std::uint64_t> bits = ParseCount(text, 1, kMaxBerBits);
  if (!bits) return CountError("--bits", 1, kMaxBerBits, text);
  request.bits = *bits;
  return {};
}

std::string SetMinEvents(BerRequest& request, std::string_view text) {
  const std::optional<std::uint64_t> events = ParseCount(text, 1, kMaxBerBits);
  if (!events) return CountError("--min-events", 1, kMaxBerBits, text);
  request.minEvents = *events;
  // Records that the option was given, since minEvents alone cannot tell a default from a choice;
  // CheckBerRequest needs this to refuse it beside --bits.
  request.eventBudgetGiven = true;
  return {};
}

std::string SetMaxBits(BerRequest& request, std::string_view text) {
  const std::optional<std::uint64_t> bits = ParseCount(text, 1, kMaxBerBits);
  if (!bits) return CountError("--max-bits", 1, kMaxBerBits, text);
  request.maxBits = *bits;
  request.eventBudgetGiven = true;
  return {};
}

std::string SetFrameBits(BerRequest& request, std::string_view text) {
  const std::optional<std::uint64_t> bits = ParseCount(text, 1, kMaxFrameBits);
  if (!bits) return CountError("--frame", 1, kMaxFrameBits, text);
  // ParseCount has already held the value to kMaxFrameBits, so the bound must stay within an int.
  request.frameBits = static_cast<int>(*bits);
  return {};
}

std::string SetSeed(BerRequest& request, std::string_view text) {
  const std::optional<std::uint64_t> seed = ParseCount(text, 0, UINT64_MAX);
  if (!seed) return CountError("--seed", 0, UINT64_MAX, text);
  request.seed = *seed;
  return {};
}

std::string SetThreads(BerRequest& request, std::string_view text) {
  const std::optional<std::uint64_t> threads = ParseCount(text, 1, kMaxThreads);
  if (!threads) return CountError("--threads", 1, kMaxThreads, text);
  request.threads = static_cast<unsigned>(*threads);
  return {};
}

std::string SetShard(BerRequest& request, std::string_view text) {
  const std::size_t slash = text.find('/');
  // N is read first because it bounds I. N is at least 1, so *count - 1 cannot wrap, and a missing
  // slash or a bad N leaves index empty as well.
  const std::optional<std::uint64_t> count =
      slash == std::string_view::npos ? std::nullopt : ParseCount(text.substr(slash + 1), 1, 1'000'000);
  const std::optional<std::uint64_t> index =
      count ? ParseCount(text.substr(0, slash), 0, *count - 1) : std::optional<std::uint64_t>{};
  if (!index || text.substr(0, slash).find_first_of("eE") != std::string_view::npos)
    return "--shard needs I/N with 0 <= I < N <= 1000000, not " + QuotedForMessage(text);
  request.shard = ShardChoice{*index, *count};
  return {};
}

std::string SetOutFile(BerRequest& request, std::string_view text) {
  if (std::string error = FileError("--out", text); !error.empty()) return error;
  request.outFile = std::string(text);
  return {};
}

std::string SetPlotFile(BerRequest& request, std::string_view text) {
  if (std::string error = FileError("--plot", text); !error.empty()) return error;
  if (!HasExtension(text, ".png") && !HasExtension(text, ".svg") && !HasExtension(text, ".pdf"))
    return "--plot needs a file name ending in .png, .svg or .pdf, not " + QuotedForMessage(text);
  request.plotFile = std::string(text);
  return {};
}

std::string SetMeta(BerRequest& request, std::string_view) {
  request.meta = true;
  return {};
}

std::string SetResumeFile(BerRequest& request, std::string_view text) {
  if (std::string error = FileError("--resume", text); !error.empty()) return error;
  request.resumeFile = std::string(text);
  return {};
}

// Returns the first conflict found, or an empty string. It reads the request without changing it.
std::string CheckBerRequest(const BerRequest& request) {
  if (request.bits && request.eventBudgetGiven) return "--bits does not go with --min-events or --max-bits";
  if (request.shard && !request.bits) return "--shard needs --bits (a fixed budget splits into shards)";
  // Only the spelling is compared: "./a.png" and "a.png" match, but two links to one file do not.
  // The test for an empty outFile keeps two absent names from counting as the same file.
  if (!request.outFile.empty() && std::filesystem::path(request.outFile).lexically_normal() ==
                                      std::filesystem::path(request.plotFile).lexically_normal())
    return "--out and --plot name the same file";
  return {};
}
