#include "channel/detectors/DetectorTable.h"

#include <array>
#include <stdexcept>
#include <string>

#include "channel/detectors/DetectorBuilds.h"

namespace {

constexpr std::array kDetectors{
    TDetectorRow{"viterbi", {.target = true}, BuildViterbiDetector},
    TDetectorRow{"threshold", {.target = true}, BuildThresholdDetector},
};

void CheckNeeds(const TDetectorRow& row, const TDetectorContext& context) {
  const std::string name(row.name);
  if (row.needs.predictorMemory && context.predictorMemory < 1)
    throw std::invalid_argument("the " + name + " detector needs a predictor memory of at least 1");
  if (row.needs.noise && (!context.noise || context.noise->autocorrelation.empty()))
    throw std::invalid_argument("the " + name + " detector needs the noise at its input");
}

}  // namespace

std::span<const TDetectorRow> DetectorTable() { return kDetectors; }

const TDetectorRow& DetectorNamed(std::string_view name) {
  for (const TDetectorRow& row : kDetectors)
    if (row.name == name) return row;
  throw std::invalid_argument("no detector is named " + std::string(name));
}

std::unique_ptr<TDetector> BuildDetector(std::string_view name, const TDetectorContext& context) {
  const TDetectorRow& row = DetectorNamed(name);
  CheckNeeds(row, context);
  return row.build(context);
}

TPartialResponseTarget E2pr4Target() { return NamedTarget("e2pr4"); }
