/*
 * Turns the decoder's option texts into settings and the settings back into names. Each reader
 * returns an empty string on success and otherwise the refusal message, leaving the settings as
 * they were. Numbers go through from_chars and to_chars, so the locale has no effect on them.
 */
#include "channel/coding/DecoderSettings.h"

#include <charconv>
#include <cmath>

namespace {

// The whole text must be the number: "0.75x" stops early and is refused, as is an empty text. The
// isfinite test is needed because from_chars also accepts "inf" and "nan".
bool ReadNumber(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string Quoted(std::string_view text) { return std::string("\"") + std::string(text) + "\""; }

// Takes a float, not a double, because the shortest form depends on the type: 0.1f prints as 0.1,
// but widened to double it would print 0.10000000149011612.
std::string Shortest(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

std::string ReadDecoderRule(std::string_view text, TDecoderSettings& settings) {
  if (text == "spa") {
    settings.rule = TCheckRule::SumProduct;
    return {};
  }
  double value = 0;
  if (text.starts_with("nms:")) {
    // Zero is refused here but allowed for the offset below: a factor of 0 would wipe out every
    // check message, while an offset of 0 leaves plain min-sum.
    if (!ReadNumber(text.substr(4), value) || !(value > 0 && value <= 1))
      return std::string("--decoder nms:ALPHA needs 0 < ALPHA <= 1, not ") + Quoted(text);
    settings.rule = TCheckRule::NormalisedMinSum;
    settings.alpha = static_cast<float>(value);
    return {};
  }
  if (text.starts_with("oms:")) {
    if (!ReadNumber(text.substr(4), value) || !(value >= 0 && value <= 10))
      return std::string("--decoder oms:BETA needs 0 <= BETA <= 10, not ") + Quoted(text);
    settings.rule = TCheckRule::OffsetMinSum;
    settings.beta = static_cast<float>(value);
    return {};
  }
  return std::string("--decoder needs spa, nms:ALPHA or oms:BETA, not ") + Quoted(text);
}

std::string ReadSchedule(std::string_view text, TDecoderSettings& settings) {
  if (text == "flooding") settings.schedule = TSchedule::Flooding;
  else if (text == "layered") settings.schedule = TSchedule::Layered;
  else return std::string("--schedule needs flooding or layered, not ") + Quoted(text);
  return {};
}

std::string ReadIterations(std::string_view text, TDecoderSettings& settings) {
  int iterations = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), iterations);
  // A value too large for int sets the error, and "10.5" stops at the dot, so both are refused
  // along with numbers out of range.
  if (error != std::errc() || end != text.data() + text.size() || iterations < 1 || iterations > kMostIterations)
    return std::string("--iterations needs a whole number from 1 to ") + std::to_string(kMostIterations) + ", not " +
           Quoted(text);
  settings.iterations = iterations;
  return {};
}

// Gives the form ReadDecoderRule accepts, such as nms:0.75, and shows only the parameter the
// chosen rule uses.
std::string DecoderRuleName(const TDecoderSettings& settings) {
  switch (settings.rule) {
    case TCheckRule::SumProduct: return "spa";
    case TCheckRule::NormalisedMinSum: return std::string("nms:") + Shortest(settings.alpha);
    case TCheckRule::OffsetMinSum: return std::string("oms:") + Shortest(settings.beta);
  }
  return {};
}

std::string ScheduleName(TSchedule schedule) { return schedule == TSchedule::Flooding ? "flooding" : "layered"; }
