/*
 * Fills a detection channel request one option at a time, noting in its flags which options were
 * seen. Options may come in any order, so the setters judge only their own value, and
 * CheckDetectionChannel judges the combination once all are read.
 */
#include "app/commands/cli/ChannelOptions.h"

#include <optional>
#include <vector>

#include "app/commands/cli/ChannelReader.h"

std::string SetDetectionChannel(TDetectionChannelRequest& request, std::string_view text) {
  request.channelGiven = true;
  // Assigned either way, so a later --channel lorentz:2.5 undoes an earlier --channel ideal.
  request.ideal = text == "ideal";
  if (request.ideal) return {};
  std::optional<TDensityRange> channel;
  if (std::string wrong = ReadChannelOption(kWindowChannelSurface, "--channel", text, channel); !wrong.empty())
    return wrong;
  // The window's surface has no "ideal" form, so a read without an error has filled channel; it
  // takes no ranges either, so fromMilli is the one density, 2500 becoming 2.5.
  request.settings.channel.shape = channel->shape;
  request.settings.channel.density = static_cast<double>(channel->fromMilli) / 1000.0;
  return {};
}

std::string SetDetectionTarget(TDetectionChannelRequest& request, std::string_view text) {
  request.detailsGiven = true;
  std::vector<TTargetChoice> targets;
  // The surface takes no lists, so a successful read leaves exactly one target.
  if (std::string wrong = ReadTargetOption(kWindowChannelSurface, "--target", text, targets); !wrong.empty())
    return wrong;
  // The window's generalised target is the optimised one of length 5, its only one.
  request.settings.target = targets.front().fixed;
  return {};
}

std::string SetDetectionTaps(TDetectionChannelRequest& request, std::string_view text) {
  request.detailsGiven = request.equalizerGiven = true;
  return ReadTapsOption(kWindowChannelSurface, text, request.settings.taps);
}

std::string SetDetectionJitter(TDetectionChannelRequest& request, std::string_view text) {
  request.detailsGiven = request.equalizerGiven = true;
  return ReadJitterOption(kWindowChannelSurface, text, request.settings.jitter);
}

std::string CheckDetectionChannel(const TDetectionChannelRequest& request) {
  if (!request.ideal) return {};
  if (request.equalizerGiven) return "--taps and --jitter go with a recording channel, not --channel ideal";
  // An ideal request without --target keeps the default e2pr4 and passes; only gpr:5 leaves the
  // target empty.
  if (!request.settings.target) return "--channel ideal takes a fixed target (pr4, epr4, e2pr4, pr2 or pr1221)";
  return {};
}

std::optional<TPartialResponseTarget> IdealTargetOf(const TDetectionChannelRequest& request) {
  if (!request.ideal || !request.settings.target || request.settings.target->name == "e2pr4") return std::nullopt;
  return request.settings.target;
}
