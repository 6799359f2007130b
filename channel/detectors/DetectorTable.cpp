/*
 * Finds detectors by name in a constant table and turns a choice typed as text into a built
 * detector. ParseDetectorChoice splits the text at its colons and checks each word against the
 * named row; BuildDetector looks the row up again, checks the context and calls the row's build
 * function. Bad names, words and contexts end in std::invalid_argument. The table has static
 * storage, so rows and spans handed out stay valid.
 */
#include "channel/detectors/DetectorTable.h"

#include <array>
#include <stdexcept>
#include <string>

#include "channel/detectors/DetectorBuilds.h"

namespace {

constexpr std::string_view kNpmlForms[] = {"full", "survivor"};
constexpr std::string_view kBcjrForms[] = {"maxlog", "logmap"};

constexpr std::array kDetectors{
    TDetectorRow{.name = "viterbi", .needs = {.target = true}, .build = BuildViterbiDetector},
    TDetectorRow{.name = "threshold", .needs = {.target = true}, .build = BuildThresholdDetector},
    TDetectorRow{.name = "npml",
                 .needs = {.target = true, .noise = true},
                 .takesOrder = true,
                 .forms = kNpmlForms,
                 .build = BuildNpmlDetector},
    TDetectorRow{.name = "bcjr",
                 .needs = {.target = true, .noise = true},
                 .takesOrder = true,
                 .forms = kBcjrForms,
                 .softOutput = true,
                 .build = BuildBcjrDetector},
};

// Runs before the row's builder, which can then count on at least one autocorrelation lag; absent
// noise and an empty autocorrelation are refused alike.
void CheckNeeds(const TDetectorRow& row, const TDetectorContext& context) {
  const std::string name(row.name);
  if (row.needs.noise && (!context.noise || context.noise->autocorrelation.empty()))
    throw std::invalid_argument("the " + name + " detector needs the noise at its input");
}

}  // namespace

std::span<const TDetectorRow> DetectorTable() { return kDetectors; }

const TDetectorRow& DetectorNamed(std::string_view name) {
  for (const TDetectorRow& row : kDetectors)
    if (row.name == name) return row;
  throw std::invalid_argument("no detector is named '" + std::string(name) + "'");
}

std::unique_ptr<TDetector> BuildDetector(std::string_view name, const TDetectorContext& context) {
  const TDetectorRow& row = DetectorNamed(name);
  CheckNeeds(row, context);
  return row.build(context);
}

// The context comes by value, so setting the order and form here leaves the caller's own
// unchanged.
std::unique_ptr<TDetector> BuildDetector(const TDetectorChoice& choice, TDetectorContext context) {
  context.predictorOrder = choice.predictorOrder;
  context.form = choice.form;
  return BuildDetector(choice.row, context);
}

int TDetectorChoice::SamplesAround() const { return DetectorNamed(row).takesOrder ? predictorOrder : 0; }

std::string TDetectorChoice::Text() const {
  std::string text = row;
  const TDetectorRow& named = DetectorNamed(row);
  // Order 0 is left out: npml:0 comes back as npml, which parses to order 0 again.
  if (named.takesOrder && predictorOrder > 0) text.append(":").append(std::to_string(predictorOrder));
  if (!form.empty()) text.append(":").append(form);
  return text;
}

namespace {

// Two digits at most keep std::stoi from overflowing; 100 is looked up as a form instead and
// refused.
bool IsOrder(std::string_view word) {
  return !word.empty() && word.size() <= 2 && word.find_first_not_of("0123456789") == std::string_view::npos;
}

void ReadChoiceWord(const TDetectorRow& row, std::string_view word, TDetectorChoice& choice, bool& orderSeen) {
  const std::string name(row.name);
  if (IsOrder(word)) {
    if (!row.takesOrder) throw std::invalid_argument("the " + name + " detector takes no predictor order");
    // The flag is needed because 0 is a valid order: npml:0:2 is refused although predictorOrder
    // is still 0.
    if (orderSeen || !choice.form.empty())
      throw std::invalid_argument("the " + name + " detector's order comes once, before its form");
    choice.predictorOrder = std::stoi(std::string(word));
    if (choice.predictorOrder > kMaxPredictorOrder)
      throw std::invalid_argument("the predictor order must be 0 ... " + std::to_string(kMaxPredictorOrder));
    orderSeen = true;
    return;
  }
  // Once a form is set nothing matches, so a second form word reaches the throw, as does the empty
  // word after a trailing colon.
  for (std::string_view form : row.forms)
    if (form == word && choice.form.empty()) {
      choice.form = std::string(form);
      return;
    }
  throw std::invalid_argument("the " + name + " detector has no form '" + std::string(word) + "'");
}

}  // namespace

TDetectorChoice ParseDetectorChoice(std::string_view text) {
  const std::size_t colon = text.find(':');
  TDetectorChoice choice{std::string(text.substr(0, colon))};
  const TDetectorRow& row = DetectorNamed(choice.row);
  bool orderSeen = false;
  // In npml:2:survivor the colons at 4 and 6 give the words 2 and survivor; without a colon the
  // loop is skipped.
  for (std::size_t at = colon; at != std::string_view::npos;) {
    const std::size_t next = text.find(':', at + 1);
    ReadChoiceWord(row, text.substr(at + 1, next == std::string_view::npos ? next : next - at - 1), choice, orderSeen);
    at = next;
  }
  return choice;
}

TPartialResponseTarget E2pr4Target() { return NamedTarget("e2pr4"); }
