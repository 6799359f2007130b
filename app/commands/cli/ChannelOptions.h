#pragma once
// The detection window's channel on the command line: --channel SHAPE:DS (or
// ideal, with a fixed --target of its own), --target, --taps and --jitter, read by app/commands/cli/ChannelReader.h
// with the window's limits (channel/recording/ChannelLimits.h): the values the window's channel row can show. Each
// reader returns the line that says what was wrong, or nothing.

#include <optional>
#include <string>
#include <string_view>

#include "channel/runs/RecordingRun.h"

struct TDetectionChannelRequest {
  // As the window's channel row starts: Lorentzian, Ds 2.5, E2PR4, 15 taps, no jitter.
  TRecordingRunSettings settings{{TTransitionShape::Lorentz, 2.5, 0, 64}, NamedTarget("e2pr4"), 15, 0};
  bool ideal = false;           // --channel ideal: settings.target is the ideal channel's
  bool channelGiven = false;    // --channel
  bool detailsGiven = false;    // --target, --taps or --jitter
  bool equalizerGiven = false;  // --taps or --jitter
};

// What does not go together: --taps or --jitter, or the optimised target, on the ideal channel. Empty, or the line
// that says so.
std::string CheckDetectionChannel(const TDetectionChannelRequest& request);
// The ideal channel's target when it is not E2PR4 (whose channel is the program's own); none on a recording
// channel or without --channel.
std::optional<TPartialResponseTarget> IdealTargetOf(const TDetectionChannelRequest& request);

std::string SetDetectionChannel(TDetectionChannelRequest& request, std::string_view text);
std::string SetDetectionTarget(TDetectionChannelRequest& request, std::string_view text);
std::string SetDetectionTaps(TDetectionChannelRequest& request, std::string_view text);
std::string SetDetectionJitter(TDetectionChannelRequest& request, std::string_view text);
