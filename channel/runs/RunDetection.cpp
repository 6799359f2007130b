/*
 * Turns a run's precoded bits into the E2PR4 target's clean samples, adds the run's scaled noise
 * and has the Viterbi and threshold detectors read the same noisy samples. Bit errors are counted
 * on user bits, while error events are found on precoded bits, where the trellis paths live. The
 * event functions then measure an event from the stored result.
 */
#include "channel/runs/RunDetection.h"

#include <algorithm>
#include <span>

#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/InputNoise.h"
#include "channel/noise/Noise.h"

TRunSamples RunNoisePattern(std::uint64_t seed, long run) {
  TRunSamples pattern;
  StandardNormals(seed, kIdealRunNoiseStream, static_cast<std::uint64_t>(run), pattern);
  return pattern;
}

TRunDetection DetectRun(const std::int32_t raw[kBitsPerRun], const std::int32_t precoded[kBitsPerRun],
                        std::optional<double> snrDb, std::uint64_t seed, long run) {
  TRunDetection d;
  // Only the data bits are copied; the rest of sentPrecoded keeps its initial zeros and so forms
  // the tail.
  for (int k = 0; k < kBitsPerRun; ++k) {
    d.sent[k] = static_cast<std::uint8_t>(raw[k]);
    d.sentPrecoded[k] = static_cast<std::uint8_t>(precoded[k]);
  }
  TargetSamples(std::span<const std::uint8_t>(d.sentPrecoded), d.clean);
  // With no SNR the detectors read the clean samples themselves.
  d.noisy = d.clean;
  if (snrDb) {
    d.sigma = SigmaForSnrDb(*snrDb);
    const TRunSamples pattern = RunNoisePattern(seed, run);
    for (int k = 0; k < kRunSamples; ++k) d.noisy[k] = d.clean[k] + *d.sigma * pattern[k];
  }
  TDetectorContext context{E2pr4Target()};
  // Without a sigma the context's noise is left at its default.
  if (d.sigma) context.noise = WhiteInputNoise(*d.sigma);
  // The tail's decisions stay 0: the path ends in state 0.
  const std::span<std::uint8_t> viterbiData = std::span(d.viterbiPrecoded).first(kBitsPerRun);
  BuildDetector("viterbi", context)->Detect({d.noisy, viterbiData});
  UserBitsFromPrecoded(viterbiData, d.viterbi);
  std::array<std::uint8_t, kBitsPerRun> thresholdPrecoded;
  BuildDetector("threshold", context)->Detect({d.noisy, thresholdPrecoded});
  UserBitsFromPrecoded(thresholdPrecoded, d.threshold);
  d.viterbiErrors = static_cast<int>(CountBitErrors(d.sent, d.viterbi));
  d.thresholdErrors = static_cast<int>(CountBitErrors(d.sent, d.threshold));
  // Both arrays include the tail, so an event may run on past the last data bit.
  d.events = FindErrorEvents(d.sentPrecoded, d.viterbiPrecoded);
  return d;
}

std::int64_t EventSamplesEnd(const TErrorEvent& event) {
  // An event at 10 of length 3 ends at 10 + 3 + 4 = 17, so samples 10 to 16 count.
  return std::min<std::int64_t>(kRunSamples, event.start + event.length + kTargetMemory);
}

double EventSquaredDistance(const TRunDetection& detection, const TErrorEvent& event) {
  TRunSamples detected;
  // The detected path's levels are rebuilt from its bits, so noise affects the distance only
  // through the decisions.
  TargetSamples(std::span<const std::uint8_t>(detection.viterbiPrecoded), detected);
  double distance = 0;
  for (std::int64_t k = event.start; k < EventSamplesEnd(event); ++k) {
    const double difference = detected[k] - detection.clean[k];
    distance += difference * difference;
  }
  return distance;
}
