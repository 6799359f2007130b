/*
 * Runs one block of precoded bits through an ideal partial-response target, with white noise if an
 * SNR is given, and detects it with the Viterbi detector.
 */
#include "channel/runs/IdealTargetRun.h"

#include "channel/detectors/Detection.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/InputNoise.h"
#include "channel/noise/Noise.h"
#include "channel/runs/RunDetection.h"

namespace {

int Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // b must be at least as long as a.
  int count = 0;
  for (std::size_t k = 0; k < a.size(); ++k) count += a[k] != b[k];
  return count;
}

}  // namespace

TRecordingRun DetectIdealTargetRun(const std::int32_t precoded[kBitsPerRun], const TPartialResponseTarget& target,
                                   std::optional<double> snrDb, std::uint64_t seed, long run) {
  TRecordingRun out;
  out.design.target = target;
  // A single unit tap passes samples unchanged, which is why the read-back below is a copy of the
  // equalised samples.
  out.design.taps = {1.0};
  if (snrDb) out.sigma = SigmaForSnrDb(*snrDb, target.SignalPower());
  const std::vector<std::uint8_t> frame = RunFrame(precoded, target.Memory());
  out.written.assign(frame.begin(), frame.begin() + kBitsPerRun);

  out.equalized.assign(frame.size(), 0.0);
  NoiselessSamples(target, frame, out.equalized);
  if (out.sigma) {
    // The pattern depends on the seed and run only, so another SNR merely rescales it.
    const TRunSamples pattern = RunNoisePattern(seed, run);
    for (std::size_t k = 0; k < out.equalized.size(); ++k) out.equalized[k] += *out.sigma * pattern[k];
  }
  out.readBack = out.equalized;

  out.detected.assign(kBitsPerRun, 0);
  TDetectorContext context{target};
  // Without an SNR the context keeps its default noise.
  if (out.sigma) context.noise = WhiteInputNoise(*out.sigma);
  BuildDetector("viterbi", context)->Detect({out.equalized, out.detected});

  out.sentUser = UserBitsFromPrecoded(out.written);
  out.detectedUser = UserBitsFromPrecoded(out.detected);
  out.writtenErrors = Differences(out.written, out.detected);
  out.userErrors = Differences(out.sentUser, out.detectedUser);
  return out;
}
