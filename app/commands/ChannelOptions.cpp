/*
 * Reads the values of the detection window's channel options into one request; each reader returns
 * an empty string on success, else the message that refuses the value. Numbers pass one check of
 * range and step. The readers also mark what was given, so that combinations can be judged once
 * the whole line is known.
 */
#include "app/commands/ChannelOptions.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "messages/MessageText.h"

namespace {

// A number of `text` on the grid of `step` from `low` to `high`, else none.
bool ReadOnGrid(std::string_view text, double low, double high, double step, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The range test is negated so that "nan", which from_chars reads, is refused too.
  if (error != std::errc() || end != text.data() + text.size() || !(value >= low && value <= high)) return false;
  const double steps = (value - low) / step;
  // Decimal steps are inexact in binary, hence the tolerance: 0.7 from 0.5 by 0.1 is about 2 steps
  // and passes, 0.75 is 2.5 steps and fails.
  return std::abs(steps - std::round(steps)) < 1e-9;
}

}  // namespace

std::string SetDetectionChannel(TDetectionChannelRequest& request, std::string_view text) {
  const std::string wrong = "--channel needs lorentz:DS or tanh:DS with DS from 0.5 to 4.0 in steps of 0.1, not \"" +
                            EscapedForMessage(text) + "\"";
  const std::size_t colon = text.find(':');
  double density = 0;
  if (colon == std::string_view::npos || !ReadOnGrid(text.substr(colon + 1), 0.5, 4.0, 0.1, density)) return wrong;
  const std::string_view shape = text.substr(0, colon);
  if (shape != "lorentz" && shape != "tanh") return wrong;
  // Both halves are checked by now, so the parser gets only a known shape with a density on the
  // grid.
  request.settings.channel = ParseRecordingChannel(text);
  request.channelGiven = true;
  return {};
}

std::string SetDetectionTarget(TDetectionChannelRequest& request, std::string_view text) {
  request.detailsGiven = true;
  if (text == "optimised") {
    // An empty target stands for the optimised one; this also undoes an earlier --target.
    request.settings.target.reset();
    return {};
  }
  if (text == "pr4" || text == "epr4" || text == "e2pr4") {
    request.settings.target = NamedTarget(text);
    return {};
  }
  return "--target needs pr4, epr4, e2pr4 or optimised, not \"" + EscapedForMessage(text) + "\"";
}

std::string SetDetectionTaps(TDetectionChannelRequest& request, std::string_view text) {
  request.detailsGiven = true;
  double taps = 0;
  if (!ReadOnGrid(text, 1, 31, 1, taps))
    return "--taps needs a whole number from 1 to 31, not \"" + EscapedForMessage(text) + "\"";
  request.settings.taps = static_cast<int>(taps);
  return {};
}

std::string SetDetectionJitter(TDetectionChannelRequest& request, std::string_view text) {
  request.detailsGiven = true;
  double jitter = 0;
  if (!ReadOnGrid(text, 0, 0.2, 0.01, jitter))
    return "--jitter needs a number from 0 to 0.2 in steps of 0.01, not \"" + EscapedForMessage(text) + "\"";
  request.settings.jitter = jitter;
  return {};
}
