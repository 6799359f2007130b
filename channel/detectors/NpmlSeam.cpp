// The noise-predictive detector behind the seam: its predictor designed from
// the disturbance's autocorrelation the context gives, its form the context's
// or the default for the target's memory and the order.

#include <stdexcept>

#include "channel/detectors/DetectorBuilds.h"
#include "channel/detectors/NoisePredictiveDetector.h"

namespace {

// Unpacks TDetectorFrame into the detector's separate spans and lets it write straight into the
// frame's decisions. The one detector_ keeps its work buffers between calls, so calls on one
// object must not overlap in time.
class TNpmlSeam final : public TDetector {
 public:
  TNpmlSeam(const TPartialResponseTarget& target, const TNoisePredictor& predictor, TNpmlForm form)
      : detector_(target, predictor, form) {}

  void Detect(const TDetectorFrame& frame, TTermination termination) override {
    CheckSizes(frame, termination);
    detector_.Detect(frame.input, frame.before, frame.after, termination, frame.decisions);
  }

  // Pairs of frames of one length through the survivor form's pair pass.
  void DetectSideBySide(std::span<const TDetectorFrame> frames, TTermination termination) override {
    // Five frames run as pairs 0-1 and 2-3, and frame 4 goes alone through Detect. Writing f + 2
    // <= size, not f < size - 1, keeps an empty list from wrapping around.
    std::size_t f = 0;
    for (; f + 2 <= frames.size(); f += 2) {
      const TDetectorFrame& first = frames[f];
      const TDetectorFrame& second = frames[f + 1];
      // Both frames are checked before the pair starts, so a wrong size in the second leaves the
      // first undetected too; earlier pairs are already written by then.
      CheckSizes(first, termination);
      CheckSizes(second, termination);
      const std::span<const double> input[2] = {first.input, second.input};
      const std::span<const double> before[2] = {first.before, second.before};
      const std::span<const double> after[2] = {first.after, second.after};
      const std::span<std::uint8_t> decisions[2] = {first.decisions, second.decisions};
      detector_.DetectPair(input, before, after, termination, decisions);
    }
    if (f < frames.size()) Detect(frames[f], termination);
  }

  // Only the survivor form gains from two frames at once, so the full form reports 1.
  int SideBySide() const override { return detector_.Form() == TNpmlForm::Survivor ? 2 : 1; }

 private:
  // With a target of memory 2, a terminated frame of 102 samples must come with room for exactly
  // 100 decisions.
  void CheckSizes(const TDetectorFrame& frame, TTermination termination) const {
    const long long dataBits = detector_.DataCount(frame.input.size(), termination);
    // The negative count is tested first, because cast to size_t it would become a huge size.
    if (dataBits < 0 || frame.decisions.size() != static_cast<std::size_t>(dataBits))
      throw std::invalid_argument("a frame's detector input is its bits and the target's tail");
  }

  TNoisePredictiveDetector detector_;
};

// An empty name leaves the choice to the memory and order; other names must match exactly.
TNpmlForm FormNamed(const TDetectorContext& context, int order) {
  if (context.form.empty()) return DefaultNpmlForm(context.target.Memory(), order);
  if (context.form == "full") return TNpmlForm::Full;
  if (context.form == "survivor") return TNpmlForm::Survivor;
  throw std::invalid_argument("the npml detector has no form '" + context.form + "'");
}

}  // namespace

// One order goes both to the predictor's design and to the choice of form, so the default fits the
// predictor built: for memory 2, order 4 gives the full form and order 5 the survivor form.
std::unique_ptr<TDetector> BuildNpmlDetector(const TDetectorContext& context) {
  if (!context.noise || context.noise->autocorrelation.empty())
    throw std::invalid_argument("the npml detector needs the noise at its input");
  const TNoisePredictor predictor = DesignNoisePredictor(context.noise->autocorrelation, context.predictorOrder);
  return std::make_unique<TNpmlSeam>(context.target, predictor, FormNamed(context, context.predictorOrder));
}
