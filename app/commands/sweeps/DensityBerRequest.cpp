/*
 * Reads the option values that choose a recording channel or the ideal channel's targets, then
 * checks that they fit together. Each setter stores its value and returns an empty string or the
 * refusal; some also record that the option was given at all, because the stored value alone does
 * not tell a default from a choice. CheckDensityBerRequest must run after the setters: it takes
 * one path when no recording channel is set and another when one is, where a search by --find has
 * rules of its own.
 */
#include "app/commands/sweeps/DensityBerRequest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "messages/MessageText.h"

namespace {

// A search steps until a point falls below the BER sought, and that point
// must reach --min-events error events: at least as many bit errors within
// the bits a point runs at most. A BER at or under that ratio is never found.
std::string CheckFindReachable(const BerRequest& ber, const TDensityBerRequest& density) {
  const std::uint64_t bits = PointBitsAtMost(ber);
  // With the defaults, 1,000,000,000 bits round down to 244,140 frames of 4096, or 999,997,440
  // bits, so the ratio is just over 1e-7 and --find 1e-7 is refused. findBer must be set before
  // this is called.
  const double least = static_cast<double>(ber.minEvents) / static_cast<double>(bits);
  if (*density.findBer > least) return {};
  char leastText[32];
  std::snprintf(leastText, sizeof leastText, "%.3g", least);
  return "--find needs a BER above about " + std::string(leastText) + " (" + std::to_string(ber.minEvents) +
         (ber.minEvents == 1 ? " error event" : " error events") + ", --min-events, in the " + std::to_string(bits) +
         " bits a point runs at most, --max-bits), not " + QuotedForMessage(density.findBerText);
}

// Densities x targets x detectors x SNR points: a shard's rows.
std::uint64_t SweepPointCount(const BerRequest& ber, const TDensityBerRequest& density) {
  // Needs a recording channel, since density.channel is dereferenced. Two densities, three
  // targets, two detectors and the default 11 SNR points make 132 rows.
  return static_cast<std::uint64_t>(DensityPointsMilli(*density.channel).size()) * density.targets.size() *
         DetectorsPerTarget(density) * SnrPointsMilliDb(ber.snr).size();
}

// The ideal channel's frames carry no margin for a predictor and its detector is the plain Viterbi.
bool OnlyPlainViterbi(const std::vector<TDetectorChoice>& detectors) {
  // An empty list passes too: without --detector there is nothing to refuse.
  for (const TDetectorChoice& detector : detectors)
    if (detector.Text() != "viterbi") return false;
  return true;
}

// The ideal channel takes fixed targets and a precoder; the equaliser's options and --find (which starts
// from an equaliser design's prediction) are a recording channel's.
std::string CheckIdealTargets(const BerRequest& ber, const TDensityBerRequest& density) {
  // Tested first, so that these options are refused whether or not the ideal channel was named or
  // given targets.
  if (density.recordingOptionGiven)
    return "--taps, --jitter and --find go with a recording channel (--channel lorentz:DS, tanh:DS or erf:DS)";
  if (!density.idealTargetsGiven) return {};
  if (!density.idealNamed)
    return "--target and --precoder go with a recording channel, or with --channel ideal for the ideal channel's "
           "targets";
  for (const TTargetChoice& target : density.targets)
    if (!target.fixed)
      return "--channel ideal takes fixed targets, not " + target.name + " (designed with an equaliser)";
  const std::uint64_t points = density.targets.size() * SnrPointsMilliDb(ber.snr).size();
  if (ber.shard && points > kMaxShardPoints)
    return "--shard needs a sweep of at most " + std::to_string(kMaxShardPoints) +
           " points (targets x SNR points), which ber-merge reads, not " + std::to_string(points);
  return {};
}

}  // namespace

std::string SetDensityChannel(TDensityBerRequest& request, std::string_view text) {
  // Kept apart from the channel itself so that CheckIdealTargets can tell an explicit "ideal" from
  // no --channel at all; a later --channel overwrites it.
  request.idealNamed = text == "ideal";
  return ReadChannel("--channel", text, true, request.channel);
}

std::string SetDensityTargets(TDensityBerRequest& request, std::string_view text) {
  request.idealTargetsGiven = true;
  return ReadTargets("--target", text, true, request.targets);
}

std::string SetDensityTaps(TDensityBerRequest& request, std::string_view text) {
  // Set before the value is read and not cleared by any setter here, so a later --channel ideal is
  // still refused alongside this option.
  request.recordingOptionGiven = true;
  return ReadTaps(text, request.taps);
}

std::string SetDensityJitter(TDensityBerRequest& request, std::string_view text) {
  request.recordingOptionGiven = true;
  return ReadJitter(text, request.jitter);
}

std::string SetDensityPrecoder(TDensityBerRequest& request, std::string_view text) {
  request.idealTargetsGiven = true;
  return ReadPrecoder(text, request.precoder);
}

// Takes the names between commas one at a time: "a,b" yields "a", then drops two characters and
// leaves "b". The loop body runs at least once, so an empty value still reaches
// ParseDetectorChoice.
std::string SetDensityDetectors(TDensityBerRequest& request, std::string_view text) {
  std::vector<TDetectorChoice> detectors;
  std::string_view rest = text;
  do {
    const std::string_view name = rest.substr(0, rest.find(','));
    // The last name has no comma after it, so size + 1 would pass the end of rest; remove_prefix
    // must not be given more than the view holds.
    rest.remove_prefix(std::min(rest.size(), name.size() + 1));
    try {
      detectors.push_back(ParseDetectorChoice(name));
    } catch (const std::invalid_argument& e) {
      return "--detector: " + std::string(e.what());
    }
    // Compares the new detector with those before it by their Text() and not by the words typed,
    // so two spellings with the same text count as a repeat.
    for (std::size_t i = 0; i + 1 < detectors.size(); ++i)
      if (detectors[i].Text() == detectors.back().Text())
        return "--detector lists each detector once, not " + QuotedForMessage(detectors.back().Text()) + " twice";
  } while (!rest.empty());
  // Stored only once the whole list is accepted; a refused value leaves the earlier detectors in
  // place.
  request.detectors = std::move(detectors);
  return {};
}

std::size_t DetectorsPerTarget(const TDensityBerRequest& density) {
  // An empty list still counts as one detector, otherwise the product in SweepPointCount would be
  // zero.
  return std::max<std::size_t>(1, density.detectors.size());
}

std::string SetFindBer(TDensityBerRequest& request, std::string_view text) {
  request.recordingOptionGiven = true;
  double ber = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), ber);
  // The whole text must be consumed, so "1e-4x" is refused, and both ends of the range are
  // excluded. Negating the range test also refuses NaN, for which every comparison is false.
  if (text.empty() || error != std::errc() || stop != text.data() + text.size() || !(ber > 0 && ber < 0.5))
    return "--find needs a bit-error rate between 0 and 0.5 (1e-4), not " + QuotedForMessage(text);
  request.findBer = ber;
  // The text as typed is kept for the refusal in CheckFindReachable.
  request.findBerText = std::string(text);
  return {};
}

std::string CheckDensityBerRequest(const BerRequest& ber, const TDensityBerRequest& density) {
  if (!density.channel && !OnlyPlainViterbi(density.detectors))
    return "--detector other than viterbi goes with a recording channel (--channel lorentz:DS, tanh:DS or erf:DS)";
  // From here on the channel is set, which SweepPointCount relies on.
  if (!density.channel) return CheckIdealTargets(ber, density);
  if (ber.snr.fromMilliDb < kLowestPeakSnrMilliDb || ber.snr.toMilliDb > kHighestPeakSnrMilliDb)
    return "--snr over a recording channel needs SNR_p from -50 to 200 dB (at most 3 decimals), not " +
           QuotedForMessage(ber.snrText);
  if (density.findBer) {
    if (ber.bits) return "--find runs every point until --min-events events; it does not go with --bits";
    const SnrRange defaults;
    if (ber.snr.fromMilliDb != defaults.fromMilliDb || ber.snr.toMilliDb != defaults.toMilliDb ||
        ber.snr.stepMilliDb != defaults.stepMilliDb)
      return "--find chooses its own SNR points; it does not go with --snr";
    // Returns before the shard limit, which counts the points of --snr, while a search picks its
    // own. A sharded search does not get through anyway: --shard needs --bits, which is refused
    // above.
    return CheckFindReachable(ber, density);
  }
  // Exactly kMaxShardPoints rows are still accepted, and a sweep that is not sharded has no limit
  // here.
  if (const std::uint64_t points = SweepPointCount(ber, density); ber.shard && points > kMaxShardPoints)
    return "--shard needs a sweep of at most " + std::to_string(kMaxShardPoints) +
           " points (densities x targets x SNR points), which ber-merge reads, not " + std::to_string(points);
  return {};
}
