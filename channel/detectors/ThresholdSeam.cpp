// The threshold detector behind the seam: each data sample to the nearest
// E2PR4 level decides a user bit (DetectThreshold); its decisions are the
// precoded bits of those user bits, so undoing the precoder gives them back.

#include <stdexcept>
#include <vector>

#include "channel/detectors/Detection.h"
#include "channel/detectors/DetectorBuilds.h"
#include "channel/detectors/TargetViterbi.h"
#include "channel/simulator/ChannelModel.h"

namespace {

class TThresholdDetector final : public TDetector {
 public:
  void Detect(const TDetectorFrame& frame, TTermination termination) override {
    const long long bits = DataSampleCount(frame.input.size(), termination);
    if (bits < 0 || frame.decisions.size() != static_cast<std::size_t>(bits))
      throw std::invalid_argument("a frame's detector input is its bits and the target's tail");
    userBits_.resize(frame.decisions.size());
    DetectThreshold(frame.input.first(frame.decisions.size()), userBits_);
    PrecodeBits(userBits_, frame.decisions);
  }

 private:
  std::vector<std::uint8_t> userBits_;
};

}  // namespace

std::unique_ptr<TDetector> BuildThresholdDetector(const TDetectorContext& context) {
  if (!TViterbi(TrellisLevels(context.target)).HasE2pr4Levels())
    throw std::invalid_argument("the threshold detector reads the E2PR4 target's levels only");
  return std::make_unique<TThresholdDetector>();
}
