// The Viterbi detector behind the seam: a thin wrapper of TViterbi, which picks
// its own passes for the target's levels. Frames side by side run four at a
// time on the E2PR4 levels, whose quad pass is the ideal chain's fastest, and
// two at a time on other targets.

#include <stdexcept>

#include "channel/detectors/Detection.h"
#include "channel/detectors/DetectorBuilds.h"
#include "channel/detectors/TargetViterbi.h"

namespace {

class TViterbiSeam final : public TDetector {
 public:
  explicit TViterbiSeam(const trellis::TTargetLevels& levels) : detector_(levels) {}

  void Detect(const TDetectorFrame& frame, TTermination termination) override {
    CheckSizes(frame, termination);
    detector_.Detect(frame.input, termination, frame.decisions);
  }

  void DetectSideBySide(std::span<const TDetectorFrame> frames, TTermination termination) override {
    for (const TDetectorFrame& frame : frames) CheckSizes(frame, termination);
    std::size_t f = 0;
    if (detector_.HasE2pr4Levels())
      for (; f + 4 <= frames.size(); f += 4) {
        const std::span<const double> inputs[4] = {frames[f].input, frames[f + 1].input, frames[f + 2].input,
                                                   frames[f + 3].input};
        const std::span<std::uint8_t> decisions[4] = {frames[f].decisions, frames[f + 1].decisions,
                                                      frames[f + 2].decisions, frames[f + 3].decisions};
        detector_.DetectQuad(inputs, termination, decisions);
      }
    for (; f + 2 <= frames.size(); f += 2)
      detector_.DetectPair(frames[f].input, frames[f + 1].input, termination, frames[f].decisions,
                           frames[f + 1].decisions);
    if (f < frames.size()) detector_.Detect(frames[f].input, termination, frames[f].decisions);
  }

  int SideBySide() const override { return detector_.HasE2pr4Levels() ? 4 : 2; }

 private:
  void CheckSizes(const TDetectorFrame& frame, TTermination termination) const {
    const long long dataBits = detector_.DataCount(frame.input.size(), termination);
    if (dataBits < 0 || frame.decisions.size() != static_cast<std::size_t>(dataBits))
      throw std::invalid_argument("a frame's detector input is its bits and the target's tail");
  }

  TViterbi detector_;
};

}  // namespace

std::unique_ptr<TDetector> BuildViterbiDetector(const TDetectorContext& context) {
  return std::make_unique<TViterbiSeam>(TrellisLevels(context.target));  // checks the target's memory
}
