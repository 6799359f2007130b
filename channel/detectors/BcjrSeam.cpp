// The soft-output detector behind the seam: its noise predictor designed from
// the disturbance at the detector's input, its form the sum it takes.

#include <memory>
#include <stdexcept>
#include <string>

#include "channel/detectors/BcjrDetector.h"
#include "channel/detectors/DetectorBuilds.h"

std::unique_ptr<TDetector> BuildBcjrDetector(const TDetectorContext& context) {
  const int order = context.predictorOrder;
  if (context.target.Memory() + order > bcjr::kMaxMemory)
    throw std::invalid_argument("the bcjr detector runs up to " + std::to_string(bcjr::kMaxStates) +
                                " states: target memory " + std::to_string(context.target.Memory()) +
                                " plus predictor order " + std::to_string(order) + " is more than " +
                                std::to_string(bcjr::kMaxMemory));
  if (!context.form.empty() && context.form != "maxlog" && context.form != "logmap")
    throw std::invalid_argument("the bcjr detector has no form '" + context.form + "'");
  const TSoftCombine combine = context.form == "logmap" ? TSoftCombine::LogMap : TSoftCombine::MaxLog;
  // The table's row has checked that the noise is there.
  return std::make_unique<TBcjrDetector>(context.target, DesignNoisePredictor(context.noise->autocorrelation, order),
                                         combine);
}
