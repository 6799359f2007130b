/*
 * Turns the text of the channel options into values, taking only what the surface's limits and
 * forms allow, and words each refusal from those same limits. Numbers go through ReadNumber and
 * OnGrid, and densities then become whole thousandths, so that ranges are counted in integers. The
 * caller's output is written only after the value has passed its checks, so a refusal leaves it as
 * it was.
 */
#include "app/commands/cli/ChannelReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/commands/sweeps/BerRequest.h"
#include "app/text/NumberText.h"
#include "channel/recording/TransitionShapes.h"
#include "channel/targets/TargetTable.h"
#include "messages/MessageText.h"

namespace {

constexpr double kMilli = 1000;

// A finite decimal number, nothing around it but a leading +.
std::optional<double> ReadNumber(std::string_view text) {
  // std::from_chars takes no leading plus itself.
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it cannot use, so "2.5x" is caught by
  // comparing stop with the end; it also reads "inf" and "nan", which isfinite turns away.
  if (text.empty() || error != std::errc() || stop != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// A number on the grid of `step` from 0 (or any number for step 0), within a billionth of a step.
bool OnGrid(double value, double step) {
  if (step == 0) return true;
  const double steps = value / step;
  // Decimal fractions are inexact in binary: 0.3 / 0.1 gives just under 3, which an exact
  // comparison would refuse.
  return std::abs(steps - std::round(steps)) < 1e-9;
}

// A density in thousandths, on the surface's grid (from its lowest) and within its limits.
std::optional<long> ReadDensityMilli(const TChannelLimits& limits, std::string_view text) {
  const std::optional<double> value = ReadNumber(text);
  // The grid starts at the lowest density, not at 0: with a lowest of 500 and a step of 100, 2.5
  // lies 20 steps up and passes, while 2.55 lies 20.5 steps up and is refused.
  if (!value || !OnGrid(*value * kMilli - static_cast<double>(limits.lowestDensityMilli),
                        static_cast<double>(limits.densityStepMilli)))
    return std::nullopt;
  // Rounded, not truncated, as the product may fall a hair below the whole number that was meant.
  const long milli = std::lround(*value * kMilli);
  const bool aboveLowest =
      limits.lowestDensityExcluded ? milli > limits.lowestDensityMilli : milli >= limits.lowestDensityMilli;
  if (!aboveLowest || milli > limits.highestDensityMilli) return std::nullopt;
  return milli;
}

// A step of a range: any positive number of thousandths.
std::optional<long> ReadStepMilli(std::string_view text) {
  const std::optional<double> value = ReadNumber(text);
  if (!value || *value <= 0 || !OnGrid(*value * kMilli, 1)) return std::nullopt;
  return std::lround(*value * kMilli);
}

// Thousandths with `decimals` decimals: 4000 as "4.0" for one.
std::string MilliText(long milli, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(milli) / kMilli);
  return text;
}

// The fewest decimals that show a count of thousandths exactly: one less than three for each
// trailing zero, so 1 needs 3, 100 needs 1 and 1000 none. The test on decimals ends the loop for
// 0, which would otherwise never run out of zeros.
int DecimalsOf(long milli) {
  int decimals = 3;
  for (long rest = milli; decimals > 0 && rest % 10 == 0; rest /= 10) --decimals;
  return decimals;
}

// "in (0, 10], at most 3 decimals", or "from 0.5 to 4.0 in steps of 0.1".
std::string DensityWords(const TChannelLimits& limits) {
  if (limits.lowestDensityExcluded)
    return "in (" + MilliDbText(limits.lowestDensityMilli) + ", " + MilliDbText(limits.highestDensityMilli) +
           "], at most " + std::to_string(DecimalsOf(limits.densityStepMilli)) + " decimals";
  const int decimals = DecimalsOf(limits.densityStepMilli);
  return "from " + MilliText(limits.lowestDensityMilli, decimals) + " to " +
         MilliText(limits.highestDensityMilli, decimals) + " in steps of " +
         MilliText(limits.densityStepMilli, decimals);
}

// "lorentz:DS, tanh:DS or erf:DS".
std::string ShapeWords() {
  // Built from the shape table, so a new row there shows up in the messages; " or " goes before
  // the last name only.
  std::string words;
  const auto shapes = TransitionShapes();
  for (std::size_t i = 0; i < shapes.size(); ++i)
    words += std::string(i == 0 ? "" : i + 1 == shapes.size() ? " or " : ", ") + std::string(shapes[i].name) + ":DS";
  return words;
}

// "pr4, epr4, e2pr4, pr2, pr1221 or gpr[:L] (L from 2 to 5)", or for one length "... or gpr:5 (optimised)".
std::string TargetWords(const TChannelLimits& limits) {
  // Fixed targets are listed by name, the generalised ones by the surface's range of lengths.
  std::string words;
  for (const TTargetRow& row : TargetTable())
    if (row.offered && !row.Generalised()) words += (words.empty() ? "" : ", ") + std::string(row.name);
  const int shortest = limits.shortestGeneralised, longest = limits.longestGeneralised;
  if (shortest != longest)
    return words + " or gpr[:L] (L from " + std::to_string(shortest) + " to " + std::to_string(longest) + ")";
  // Read without a check, so the target table must hold a row named "gpr:" plus the longest length
  // whenever a surface allows a single length.
  const TTargetRow& only = *TargetRowNamed("gpr:" + std::to_string(longest));
  return words + " or " + std::string(only.name) +
         (only.title != only.name ? " (" + std::string(only.title) + ")" : "");
}

// An empty fixed target marks the optimised kind, for which the row's length counts; for a fixed
// row the 5 only repeats the struct's default.
TTargetChoice ChoiceOf(const TTargetRow& row) {
  if (row.Generalised()) return {std::string(row.name), std::nullopt, row.length};
  return {std::string(row.name), TPartialResponseTarget{std::string(row.name), row.g}, 5};
}

// The list already holds the choice: "not 'epr4' twice", or "not 'gpr:5' and 'gpr' (both gpr:5)".
std::string RepeatedTarget(std::string_view option, std::string_view first, std::string_view again,
                           const TTargetChoice& choice) {
  const std::string repeated =
      first == again ? QuotedForMessage(again) + " twice"
                     : QuotedForMessage(first) + " and " + QuotedForMessage(again) + " (both " + choice.name + ")";
  return std::string(option) + " lists each target once, not " + repeated;
}

}  // namespace

std::string ReadChannelOption(const TChannelSurface& surface, std::string_view option, std::string_view text,
                              std::optional<TDensityRange>& channel) {
  const TChannelLimits& limits = surface.limits;
  const std::string ranges = " (or FROM:TO:STEP, at most " + std::to_string(kMaxSnrPoints) + " densities)";
  // Made before any parsing because every refusal below returns this same line.
  const std::string error = std::string(option) + " needs " + (surface.ideal ? "ideal, " : "") + ShapeWords() +
                            " with DS " + DensityWords(limits) + (surface.ranges ? ranges : "") + ", not " +
                            QuotedForMessage(text);
  if (surface.ideal && text == "ideal") {
    // An empty channel is how the caller learns that the ideal one was asked for.
    channel.reset();
    return {};
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return error;
  const std::optional<TTransitionShape> shape = ShapeNamed(text.substr(0, colon));
  const std::string_view densities = text.substr(colon + 1);
  // For "lorentz:1.5:3.5:0.5" densities is "1.5:3.5:0.5", with second at 3 and third at 7. Without
  // a second colon, third is npos too.
  const std::size_t second = densities.find(':');
  const std::size_t third = second == std::string_view::npos ? second : densities.find(':', second + 1);
  if (!shape || (second != std::string_view::npos && !surface.ranges)) return error;
  const std::optional<long> from = ReadDensityMilli(limits, densities.substr(0, second));
  // A single density is a range from itself to itself; the step of 1000 then only keeps the count
  // below at one point. FROM:TO without a step goes up by 1.0.
  std::optional<long> to = from, step = 1000;
  // With no third colon the length comes out far past the end, and substr cuts it to what is left.
  if (second != std::string_view::npos) to = ReadDensityMilli(limits, densities.substr(second + 1, third - second - 1));
  if (third != std::string_view::npos) step = ReadStepMilli(densities.substr(third + 1));
  // The quotient is one less than the number of points, hence >=: 1500 to 3500 by 500 gives 4,
  // which is five densities. It rounds down, so TO need not fall on a step.
  if (!from || !to || !step || *to < *from || (*to - *from) / *step >= kMaxSnrPoints) return error;
  channel = TDensityRange{*shape, *from, *to, *step};
  return {};
}

std::string ReadTargetOption(const TChannelSurface& surface, std::string_view option, std::string_view text,
                             std::vector<TTargetChoice>& targets) {
  // Gathered apart from targets, so that a bad word late in a list changes nothing for the caller.
  std::vector<TTargetChoice> read;
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view word = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    const TTargetRow* row = TargetRowNamed(word);
    // A target can be in the table and still be refused here, when this surface does not offer it.
    if (!row || !OffersTarget(surface.limits, *row))
      return std::string(option) + " needs " + TargetWords(surface.limits) +
             (surface.lists ? ", or a comma-separated list of them" : "") + ", not " + QuotedForMessage(word);
    const TTargetChoice choice = ChoiceOf(*row);
    // Compares the table's names, not the words as typed, so two spellings of one target clash;
    // words runs parallel to read to quote the earlier spelling.
    for (std::size_t i = 0; i < read.size(); ++i)
      if (read[i].name == choice.name) return RepeatedTarget(option, words[i], word, choice);
    read.push_back(choice);
    words.push_back(word);
    if (comma == std::string_view::npos) break;
    // Comes after the first word is read, so an unknown first word is reported as such before the
    // list itself is refused.
    if (!surface.lists) return std::string(option) + " takes one target, not " + QuotedForMessage(text);
    start = comma + 1;
  }
  targets = std::move(read);
  return {};
}

std::string ReadTapsOption(const TChannelSurface& surface, std::string_view text, int& taps) {
  const TChannelLimits& limits = surface.limits;
  const std::optional<double> value = ReadNumber(text);
  // "15.0" passes as a whole number and 15.5 does not; the limits are checked before the
  // conversion to int.
  if (!value || !OnGrid(*value, 1) || *value < limits.fewestTaps || *value > limits.mostTaps)
    return "--taps needs a whole number from " + std::to_string(limits.fewestTaps) + " to " +
           std::to_string(limits.mostTaps) + ", not " + QuotedForMessage(text);
  // Rounding removes the tiny remainder OnGrid lets through, which a plain cast could turn into
  // one tap too few.
  taps = static_cast<int>(std::lround(*value));
  return {};
}

std::string ReadJitterOption(const TChannelSurface& surface, std::string_view text, double& jitter) {
  const TChannelLimits& limits = surface.limits;
  const std::optional<double> value = ReadNumber(text);
  // A jitterStep of 0 means no grid: any number within the limits passes, and the message leaves
  // out the steps.
  if (!value || !(*value >= 0 && *value <= limits.mostJitter) || !OnGrid(*value, limits.jitterStep))
    return "--jitter needs sigma_j/T from 0 to " + ShortestDecimal(limits.mostJitter) +
           (limits.jitterStep > 0 ? " in steps of " + ShortestDecimal(limits.jitterStep) : "") + ", not " +
           QuotedForMessage(text);
  // Kept as read, not moved onto the grid, so it may differ from a grid value by OnGrid's
  // tolerance.
  jitter = *value;
  return {};
}
