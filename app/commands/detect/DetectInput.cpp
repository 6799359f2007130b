/*
 * Turns the samples as read into the detector's input, and says which options go together.
 * CheckDetectRequest has to pass before DetectorInputOf runs, because the latter reads the target
 * and SNR fields without testing them again. Samples of a recording channel go through the
 * designed equaliser and shrink by taps - 1, while those of the ideal channel are moved on
 * unchanged.
 */
#include "app/commands/detect/DetectInput.h"

#include <cmath>
#include <stdexcept>

#include "app/commands/detect/SampleReader.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/recording/Equalizer.h"

namespace {

// Compares coefficients, not the name; the answer decides nothing but the hint in the message
// below.
bool OnE2pr4(const TPartialResponseTarget& target) { return target.g == E2pr4Target().g; }

// A terminated input's tail of m samples and at least one data sample.
void CheckDetectorInputs(std::size_t count, int memory, TTermination termination, bool onE2pr4) {
  if (termination == TTermination::Terminated && count < static_cast<std::size_t>(memory) + 1)
    throw SampleInputError(std::to_string(count) + " samples: a terminated input needs at least " +
                           std::to_string(memory + 1) + ", the last " + std::to_string(memory) + " being the tail" +
                           (onE2pr4 ? " (--unterminated takes any number from 1)" : ""));
  // Reached with a count of 0 on unterminated input, as the test above catches the terminated
  // case.
  if (count == 0) throw SampleInputError("no samples");
}

TDetectInput Equalized(const DetectRequest& request, const std::vector<double>& readBack, TTermination termination) {
  const TEqualizerDesign design = DesignEqualizer(EqualizerSettingsOf(request.channel));
  const std::size_t taps = design.taps.size();
  const int memory = design.target.Memory();
  // Each detector input needs a full window of samples: 15 taps and m = 4 take 14 + 5 = 19 samples
  // terminated, 15 unterminated. The test that follows also keeps the size of input.samples from
  // wrapping.
  const std::size_t least = taps - 1 + (termination == TTermination::Terminated ? memory + 1 : 1);
  if (readBack.size() < least)
    throw SampleInputError(std::to_string(readBack.size()) + " samples: the read-back through the " +
                           std::to_string(taps) + "-tap equaliser needs at least " + std::to_string(least) +
                           (termination == TTermination::Terminated
                                ? ", the last " + std::to_string(memory) + " detector inputs being the tail"
                                : ""));
  TDetectInput input{design.target, std::vector<double>(readBack.size() - (taps - 1)), TDetectorNoise{{design.mse}}};
  // Both terms must be signed, since the offset can be negative: a delay of 7 with 15 taps gives 7
  // - 14 = -7.
  Equalize(design, readBack, design.delay - static_cast<long>(taps - 1), input.samples);
  return input;
}

}  // namespace

// A named detector wins over --soft, so one without soft output gets as far as RunDetect and is
// refused there.
TDetectorChoice DetectorChoiceOf(const DetectRequest& request) {
  if (!request.detector.empty()) return ParseDetectorChoice(request.detector);
  return ParseDetectorChoice(request.soft ? "bcjr" : "viterbi");
}

namespace {

// Empty, or what the chosen detector lacks.
std::string CheckDetector(const DetectRequest& request, const TDetectorChoice& choice) {
  if (choice.predictorOrder > 0)
    return "detect runs " + choice.row +
           " at predictor order 0 only: its samples hold none of the medium around the frame";
  if (DetectorNamed(choice.row).needs.noise && !request.snrGiven)
    return "detect's " + choice.row + " detector needs --snr, the noise it assumes";
  return {};
}

}  // namespace

std::string CheckDetectRequest(const DetectRequest& request) {
  const TEqualizerRequest& channel = request.channel;
  TDetectorChoice choice;
  try {
    choice = DetectorChoiceOf(request);
  } catch (const std::invalid_argument& e) {
    return std::string("--detector: ") + e.what();
  }
  // On the ideal channel --snr has a use only for a detector that reads the noise; with another it
  // is refused, not ignored.
  const bool readsNoise = DetectorNamed(choice.row).needs.noise;
  if (!channel.channel) {
    if (request.tapsGiven || request.jitterGiven || (request.snrGiven && !readsNoise))
      return "detect takes --taps, --jitter and --snr with --channel only";
    // A target without fixed coefficients gets them from the equaliser design. Refusing it here is
    // what lets DetectorInputOf dereference fixed.
    if (!channel.target.empty() && !channel.target.front().fixed)
      return "detect's --target " + channel.target.front().name + " is designed with the equaliser: it needs --channel";
  } else if (!request.snrGiven) {
    return "detect --channel needs --snr, the SNR_p the equaliser is designed for";
  }
  const bool onE2pr4 = channel.target.empty() || channel.target.front().name == "e2pr4";
  if (!request.terminated && !onE2pr4) return "detect --unterminated runs on the e2pr4 target only";
  return CheckDetector(request, choice);
}

// The SNR is kept in thousandths of a dB, hence the division by 10000 in the exponent: 10 dB is
// 10000, so E2PR4's power of 2.5 gives a variance of 0.25.
TDetectInput DetectorInputOf(const DetectRequest& request, std::vector<double> samples, TTermination termination) {
  TDetectInput input;
  if (request.channel.channel) {
    input = Equalized(request, samples, termination);
  } else {
    const bool given = !request.channel.target.empty();
    input = {given ? *request.channel.target.front().fixed : E2pr4Target(), std::move(samples)};
    // SNR_det on the target's levels.
    if (request.snrGiven)
      input.noise = TDetectorNoise{
          {input.target.SignalPower() * std::pow(10.0, -static_cast<double>(request.channel.snrMilliDb) / 10000.0)}};
  }
  // Equalized has already made sure of enough inputs, so this matters for the ideal channel's
  // samples.
  CheckDetectorInputs(input.samples.size(), input.target.Memory(), termination, OnE2pr4(input.target));
  return input;
}
