#include "channel/detectors/FrameErrors.h"

#include <algorithm>
#include <stdexcept>

#include "channel/detectors/ErrorEvents.h"
#include "channel/kernels/Kernels.h"
#include "channel/simulator/ChannelModel.h"

namespace {

void CheckLengths(const TFrameBits& frame) {
  const std::size_t size = frame.userBits.size();
  if (frame.precoded.size() != size || frame.detected.size() != size || frame.samples.size() != size)
    throw std::invalid_argument("the frame's bits and samples differ in length");
}

// The threshold detector's user bit of a sample, as DetectThreshold decides it.
inline std::uint8_t ThresholdBit(double sample) {
  const int index = static_cast<int>(std::min(std::max(sample, -3.5), 3.49) + 3.5);
  return static_cast<std::uint8_t>((index + 1) & 1);
}

}  // namespace

namespace frame_errors {

TFrameErrors CountScalar(const TFrameBits& frame) {
  CheckLengths(frame);
  TFrameErrors errors;
  // The last kTargetMemory precoded errors, newest in bit 0: an error after that many agreeing bits opens an event.
  unsigned recent = 0;
  for (std::size_t k = 0; k < frame.userBits.size(); ++k) {
    const std::uint8_t detectedUser =
        k < kPrecoderDelay ? frame.detected[k] : frame.detected[k] ^ frame.detected[k - kPrecoderDelay];
    errors.bitErrors += detectedUser != frame.userBits[k];
    const unsigned wrong = frame.detected[k] != frame.precoded[k];
    errors.errorEvents += wrong && recent == 0;
    recent = ((recent << 1) | wrong) & ((1u << kTargetMemory) - 1);
    errors.thresholdErrors += ThresholdBit(frame.samples[k]) != frame.userBits[k];
  }
  return errors;
}

}  // namespace frame_errors

TFrameErrors CountFrameErrors(const TFrameBits& frame) {
  static frame_errors::TCount* const count = kernels::Fastest(kernels::kCountFrameErrors);
  return count(frame);
}
