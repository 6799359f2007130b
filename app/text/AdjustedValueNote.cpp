/*
 * Words the change made to a typed number, testing the range before the rounding: 40 typed against
 * a highest of 30 gives "30 dB at most", whatever `used` holds.
 */
#include "app/text/AdjustedValueNote.h"

#include <cstdio>

#include "app/text/NumberText.h"

std::string AdjustedValueNote(double typed, double used, const TFieldRule& rule) {
  char note[96];
  if (typed > rule.highest || typed < rule.lowest) {
    const bool above = typed > rule.highest;
    const std::string bound = ShortestDecimal(above ? rule.highest : rule.lowest);
    std::snprintf(note, sizeof note, "%s %.*s at %s", bound.c_str(), static_cast<int>(rule.unit.size()),
                  rule.unit.data(), above ? "most" : "least");
  } else if (typed != used) {
    std::snprintf(note, sizeof note, "rounded to %.*f", rule.decimals, used);
  } else {
    return {};
  }
  return note;
}
