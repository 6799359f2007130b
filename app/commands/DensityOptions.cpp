/*
 * Turns the text of the recording-channel options into checked values and expands a density range
 * into its points. Each reader works on local values and writes the caller's variable after the
 * whole text has passed, so a refused option leaves the earlier setting untouched. Densities stay
 * whole thousandths from ReadChannel through DensityPointsMilli and become floating point in
 * ChannelAt.
 */
#include "app/commands/DensityOptions.h"

#include <charconv>
#include <cmath>

#include "app/commands/BerRequest.h"
#include "messages/MessageText.h"

namespace {

constexpr std::string_view kTargetNames = "pr4, epr4, e2pr4, pr2, pr1221 or gpr[:L]";

// Compares against ShapeName, so reading and printing share one spelling. A new shape has to be
// added to this list as well as to the switch there.
std::optional<TTransitionShape> ShapeNamed(std::string_view name) {
  for (const TTransitionShape shape : {TTransitionShape::Lorentz, TTransitionShape::Tanh, TTransitionShape::Erf})
    if (ShapeName(shape) == name) return shape;
  return std::nullopt;
}

// A finite decimal number, nothing around it.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  // from_chars skips no leading blanks and stops at the first character it cannot use, so "0.5x"
  // is caught by comparing stop with the end. It also reads "inf" and "nan", which is why the
  // result must be finite.
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || stop != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<TTargetChoice> TargetNamed(std::string_view name) {
  // Plain "gpr" takes the name "gpr:5", so both spellings give the same table entry.
  if (name == "gpr") return TTargetChoice{"gpr:5", std::nullopt, 5};
  if (name.starts_with("gpr:")) {
    const std::string_view length = name.substr(4);
    // The size test comes first, so an empty length is refused before length[0] is read. One digit
    // from 2 to 5 passes; "gpr:05" and "gpr:6" do not.
    if (length.size() != 1 || length[0] < '0' + kMinGeneralisedLength || length[0] > '0' + kMaxGeneralisedLength)
      return std::nullopt;
    return TTargetChoice{std::string(name), std::nullopt, length[0] - '0'};
  }
  for (const std::string_view known : {"pr4", "epr4", "e2pr4", "pr2", "pr1221"})
    if (name == known) return TTargetChoice{std::string(name), NamedTarget(name), 5};
  return std::nullopt;
}

}  // namespace

std::string_view ShapeName(TTransitionShape shape) {
  switch (shape) {
    case TTransitionShape::Lorentz: return "lorentz";
    case TTransitionShape::Tanh: return "tanh";
    case TTransitionShape::Erf: return "erf";
  }
  // Reached for a value outside the enumerators, so that every path returns a name.
  return "lorentz";
}

std::vector<long> DensityPointsMilli(const TDensityRange& range) {
  std::vector<long> points;
  // Whole-number steps do not drift: 1500 to 3500 by 500 gives 1500, 2000, 2500, 3000, 3500. An
  // end off the grid is left out: 1000 to 2000 by 300 stops at 1900. stepMilli must be above 0 or
  // the loop does not advance.
  for (long point = range.fromMilli; point <= range.toMilli; point += range.stepMilli) points.push_back(point);
  return points;
}

TRecordingChannel ChannelAt(TTransitionShape shape, long densityMilli) {
  TRecordingChannel channel;
  channel.shape = shape;
  channel.density = static_cast<double>(densityMilli) / 1000.0;
  return channel;
}

std::string ReadChannel(std::string_view option, std::string_view text, bool allowRange,
                        std::optional<TDensityRange>& channel) {
  const std::string error = std::string(option) + " needs " + (allowRange ? "ideal, " : "") +
                            "lorentz:DS, tanh:DS or erf:DS with DS in (0, 10]" +
                            (allowRange ? " (or FROM:TO:STEP)" : "") + ", not " + QuotedForMessage(text);
  if (allowRange && text == "ideal") {
    // An empty channel is how the request says ideal.
    channel.reset();
    return {};
  }
  const std::size_t colon = text.find(':');
  // Without a colon substr takes the whole text, so a bare "tanh" does name a shape; the npos test
  // on the next line refuses it.
  const std::optional<TTransitionShape> shape = ShapeNamed(text.substr(0, colon));
  if (!shape || colon == std::string_view::npos) return error;
  const std::string_view densities = text.substr(colon + 1);
  // The densities read as SNR ranges do: at most three decimals, FROM <= TO, STEP > 0.
  BerRequest scratch;
  if (!SetSnrRange(scratch, densities).empty() || (!allowRange && densities.find(':') != std::string_view::npos))
    return error;
  const SnrRange& range = scratch.snr;
  // FROM is not above TO, so checking the two ends covers every point between them. A density of 0
  // is refused and 10 (10000) is accepted.
  if (range.fromMilliDb <= 0 || range.toMilliDb > kMaxDensityMilli) return error;
  channel = TDensityRange{*shape, range.fromMilliDb, range.toMilliDb, range.stepMilliDb};
  return {};
}

std::string ReadTargets(std::string_view option, std::string_view text, bool allowList,
                        std::vector<TTargetChoice>& targets) {
  std::vector<TTargetChoice> read;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // For "pr4,gpr:3" the first pass takes "pr4" and sets start to 4, the second takes "gpr:3" to
    // the end. A doubled or trailing comma yields an empty name, which TargetNamed refuses.
    const std::string_view name = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    const std::optional<TTargetChoice> target = TargetNamed(name);
    if (!target)
      return std::string(option) + " needs " + std::string(kTargetNames) + " (L from 2 to 5)" +
             (allowList ? ", or a comma-separated list of them" : "") + ", not " + QuotedForMessage(name);
    read.push_back(*target);
    if (comma == std::string_view::npos) break;
    // Tested after the first name has been read, so a misspelt first name is reported ahead of the
    // unwanted list.
    if (!allowList) return std::string(option) + " takes one target, not " + QuotedForMessage(text);
    start = comma + 1;
  }
  // Replaces the earlier list instead of adding to it; repeated names are kept as separate
  // entries.
  targets = std::move(read);
  return {};
}

std::string ReadTaps(std::string_view text, int& taps) {
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for int comes back as an error code, so it gets the same message as one
  // outside the limits.
  if (text.empty() || error != std::errc() || stop != text.data() + text.size() || value < kMinTaps || value > kMaxTaps)
    return "--taps needs a whole number from " + std::to_string(kMinTaps) + " to " + std::to_string(kMaxTaps) +
           ", not " + QuotedForMessage(text);
  taps = value;
  return {};
}

std::string ReadJitter(std::string_view text, double& jitter) {
  const std::optional<double> value = ParseNumber(text);
  if (!value || *value < 0 || *value > kMaxJitter)
    return "--jitter needs sigma_j/T from 0 to 1, not " + QuotedForMessage(text);
  jitter = *value;
  return {};
}

std::string ReadPrecoder(std::string_view text, int& precoder) {
  // Compares text, not numbers, so "04" and "+1" are refused.
  for (const int delay : {0, 1, 2, 4})
    if (text == std::to_string(delay)) {
      precoder = delay;
      return {};
    }
  return "--precoder needs 0, 1, 2 or 4 (the delay P of 1/(1 xor D^P); 0 for none), not " + QuotedForMessage(text);
}
