// The Viterbi detector behind the seam: a thin wrapper of the two detector
// classes. On a target with the E2PR4 levels it runs TViterbiDetector (four or
// two frames side by side, frames without a tail); on any other target
// TTargetViterbi (two side by side, terminated frames).

#include <stdexcept>

#include "channel/Detection.h"
#include "channel/TargetViterbi.h"
#include "channel/detectors/DetectorBuilds.h"

namespace {

void CheckSizes(const TDetectorFrame& frame, long long dataBits) {
  if (dataBits < 0 || frame.decisions.size() != static_cast<std::size_t>(dataBits))
    throw std::invalid_argument("a frame's detector input is its bits and the target's tail");
}

class TE2pr4Viterbi final : public TDetector {
 public:
  void Detect(const TDetectorFrame& frame, TTermination termination) override {
    CheckSizes(frame, DataSampleCount(frame.input.size(), termination));
    detector_.Detect(frame.input, termination, frame.decisions);
  }

  void DetectSideBySide(std::span<const TDetectorFrame> frames, TTermination termination) override {
    for (const TDetectorFrame& frame : frames) CheckSizes(frame, DataSampleCount(frame.input.size(), termination));
    std::size_t f = 0;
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

  int SideBySide() const override { return 4; }

 private:
  TViterbiDetector detector_;
};

class TAnyTargetViterbi final : public TDetector {
 public:
  explicit TAnyTargetViterbi(const TPartialResponseTarget& target) : detector_(target) {}

  void Detect(const TDetectorFrame& frame, TTermination termination) override {
    CheckTermination(termination);
    detector_.Detect(frame.input, frame.decisions);
  }

  void DetectSideBySide(std::span<const TDetectorFrame> frames, TTermination termination) override {
    CheckTermination(termination);
    std::size_t f = 0;
    for (; f + 2 <= frames.size(); f += 2)
      detector_.DetectPair(frames[f].input, frames[f + 1].input, frames[f].decisions, frames[f + 1].decisions);
    if (f < frames.size()) detector_.Detect(frames[f].input, frames[f].decisions);
  }

  int SideBySide() const override { return 2; }

 private:
  static void CheckTermination(TTermination termination) {
    if (termination != TTermination::Terminated)
      throw std::invalid_argument("a frame without a tail is detected on the E2PR4 target only");
  }

  TTargetViterbi detector_;
};

}  // namespace

std::unique_ptr<TDetector> BuildViterbiDetector(const TDetectorContext& context) {
  TTargetViterbi detector(context.target);  // checks the target's memory
  if (detector.IsE2pr4Instance()) return std::make_unique<TE2pr4Viterbi>();
  return std::make_unique<TAnyTargetViterbi>(context.target);
}
