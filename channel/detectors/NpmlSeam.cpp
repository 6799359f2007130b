// The noise-predictive detector behind the seam: its predictor designed from
// the disturbance's autocorrelation the context gives, its form the context's
// or the default for the target's memory and the order.

#include <stdexcept>

#include "channel/detectors/DetectorBuilds.h"
#include "channel/detectors/NoisePredictiveDetector.h"

namespace {

class TNpmlSeam final : public TDetector {
 public:
  TNpmlSeam(const TPartialResponseTarget& target, const TNoisePredictor& predictor, TNpmlForm form)
      : detector_(target, predictor, form) {}

  void Detect(const TDetectorFrame& frame, TTermination termination) override {
    const long long dataBits = detector_.DataCount(frame.input.size(), termination);
    if (dataBits < 0 || frame.decisions.size() != static_cast<std::size_t>(dataBits))
      throw std::invalid_argument("a frame's detector input is its bits and the target's tail");
    detector_.Detect(frame.input, frame.before, frame.after, termination, frame.decisions);
  }

 private:
  TNoisePredictiveDetector detector_;
};

TNpmlForm FormNamed(const TDetectorContext& context, int order) {
  if (context.form.empty()) return DefaultNpmlForm(context.target.Memory(), order);
  if (context.form == "full") return TNpmlForm::Full;
  if (context.form == "survivor") return TNpmlForm::Survivor;
  throw std::invalid_argument("the npml detector has no form '" + context.form + "'");
}

}  // namespace

std::unique_ptr<TDetector> BuildNpmlDetector(const TDetectorContext& context) {
  if (!context.noise || context.noise->autocorrelation.empty())
    throw std::invalid_argument("the npml detector needs the noise at its input");
  const TNoisePredictor predictor = DesignNoisePredictor(context.noise->autocorrelation, context.predictorOrder);
  return std::make_unique<TNpmlSeam>(context.target, predictor, FormNamed(context, context.predictorOrder));
}
