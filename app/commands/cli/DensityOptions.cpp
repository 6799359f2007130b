/*
 * Binds the shared channel readers to one of two sets of limits, the sweep's or the equalizer's,
 * and turns density ranges, kept in whole thousandths, into points and channels.
 */
#include "app/commands/cli/DensityOptions.h"

#include "channel/recording/TransitionShapes.h"
#include "messages/MessageText.h"

std::string_view ShapeName(TTransitionShape shape) { return ShapeRow(shape).name; }

std::vector<long> DensityPointsMilli(const TDensityRange& range) {
  std::vector<long> points;
  // Whole thousandths keep the steps exact, so an end that falls on the grid is included: 2000 to
  // 3000 by 500 gives 2000, 2500 and 3000. The step must be above zero, or the loop would not end.
  for (long point = range.fromMilli; point <= range.toMilli; point += range.stepMilli) points.push_back(point);
  return points;
}

TRecordingChannel ChannelAt(TTransitionShape shape, long densityMilli) {
  TRecordingChannel channel;
  channel.shape = shape;
  channel.density = static_cast<double>(densityMilli) / 1000.0;
  return channel;
}

std::string ReadChannel(std::string_view option, std::string_view text, bool allowRange,
                        std::optional<TDensityRange>& channel) {
  return ReadChannelOption(allowRange ? kSweepChannelSurface : kEqualizerChannelSurface, option, text, channel);
}

std::string ReadTargets(std::string_view option, std::string_view text, bool allowList,
                        std::vector<TTargetChoice>& targets) {
  return ReadTargetOption(allowList ? kSweepChannelSurface : kEqualizerChannelSurface, option, text, targets);
}

std::string ReadTaps(std::string_view text, int& taps) { return ReadTapsOption(kSweepChannelSurface, text, taps); }

std::string ReadJitter(std::string_view text, double& jitter) {
  return ReadJitterOption(kSweepChannelSurface, text, jitter);
}

std::string ReadPrecoder(std::string_view text, int& precoder) {
  // The whole text must equal a delay's decimal form, so "02" and "+2" are refused; precoder keeps
  // its value then.
  for (const int delay : {0, 1, 2, 4})
    if (text == std::to_string(delay)) {
      precoder = delay;
      return {};
    }
  return "--precoder needs 0, 1, 2 or 4 (the delay P of 1/(1 xor D^P); 0 for none), not " + QuotedForMessage(text);
}
