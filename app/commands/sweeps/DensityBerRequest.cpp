#include "app/commands/sweeps/DensityBerRequest.h"

#include <charconv>
#include <cmath>

#include "messages/MessageText.h"

std::string SetDensityChannel(TDensityBerRequest& request, std::string_view text) {
  return ReadChannel("--channel", text, true, request.channel);
}

std::string SetDensityTargets(TDensityBerRequest& request, std::string_view text) {
  request.recordingOptionGiven = true;
  return ReadTargets("--target", text, true, request.targets);
}

std::string SetDensityTaps(TDensityBerRequest& request, std::string_view text) {
  request.recordingOptionGiven = true;
  return ReadTaps(text, request.taps);
}

std::string SetDensityJitter(TDensityBerRequest& request, std::string_view text) {
  request.recordingOptionGiven = true;
  return ReadJitter(text, request.jitter);
}

std::string SetDensityPrecoder(TDensityBerRequest& request, std::string_view text) {
  request.recordingOptionGiven = true;
  return ReadPrecoder(text, request.precoder);
}

std::string SetFindBer(TDensityBerRequest& request, std::string_view text) {
  request.recordingOptionGiven = true;
  double ber = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), ber);
  if (text.empty() || error != std::errc() || stop != text.data() + text.size() || !(ber > 0 && ber < 0.5))
    return "--find needs a bit-error rate between 0 and 0.5 (1e-4), not " + QuotedForMessage(text);
  request.findBer = ber;
  return {};
}

std::string CheckDensityBerRequest(const BerRequest& ber, const TDensityBerRequest& density) {
  if (!density.channel)
    return density.recordingOptionGiven ? "--target, --taps, --jitter, --precoder and --find go with a recording "
                                          "channel (--channel lorentz:DS, tanh:DS or erf:DS)"
                                        : "";
  if (ber.snr.fromMilliDb < kLowestPeakSnrMilliDb || ber.snr.toMilliDb > kHighestPeakSnrMilliDb)
    return "--snr over a recording channel needs SNR_p from -50 to 200 dB (at most 3 decimals), not " +
           MilliDbText(ber.snr.fromMilliDb) + " to " + MilliDbText(ber.snr.toMilliDb) + " dB";
  if (density.findBer) {
    if (ber.bits) return "--find runs every point until --min-events events; it does not go with --bits";
    const SnrRange defaults;
    if (ber.snr.fromMilliDb != defaults.fromMilliDb || ber.snr.toMilliDb != defaults.toMilliDb ||
        ber.snr.stepMilliDb != defaults.stepMilliDb)
      return "--find chooses its own SNR points; it does not go with --snr";
  }
  return {};
}
