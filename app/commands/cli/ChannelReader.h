#pragma once
// One reader for a recording channel's options, --channel, --target, --taps
// and --jitter, wherever they are given: before the commands, for the
// detection window (the values its channel row can show), and in equalizer
// and ber. The words are those of the channel's tables (shapes in
// channel/recording/TransitionShapes.h, targets in channel/targets/TargetTable.h);
// what each place takes is its row of limits and forms. Each reader returns
// an empty string, or the one line that says what is wrong with the value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/recording/ChannelLimits.h"
#include "channel/recording/RecordingChannel.h"
#include "channel/targets/PartialResponseTarget.h"

// Where the options are given: the limits, and which further forms it takes.
struct TChannelSurface {
  TChannelLimits limits;
  bool ideal = false;   // --channel ideal: the ideal E2PR4 channel
  bool ranges = false;  // --channel SHAPE:FROM:TO:STEP
  bool lists = false;   // --target T1,T2,..., each target once
};

// The detection window at start, one channel (equalizer, detect, the tables' rows), ber's sweeps.
inline constexpr TChannelSurface kWindowChannelSurface{kWindowChannelLimits};
inline constexpr TChannelSurface kEqualizerChannelSurface{kCommandChannelLimits};
inline constexpr TChannelSurface kSweepChannelSurface{kCommandChannelLimits, true, true, true};

// A target as the options name it: a fixed one, or one optimised with the equaliser.
struct TTargetChoice {
  std::string name;                             // as tables print it: "epr4", "gpr:5"
  std::optional<TPartialResponseTarget> fixed;  // none: the optimised target of generalisedLength
  int generalisedLength = 5;
};

// Densities FROM, FROM+STEP, ... TO of one shape, in thousandths (2.5 is 2500),
// so that 1.5:3.5:0.5 names the same points everywhere and prints back exactly.
struct TDensityRange {
  TTransitionShape shape = TTransitionShape::Lorentz;
  long fromMilli = 2500, toMilli = 2500, stepMilli = 1000;
};

// SHAPE:DS, "ideal" (none) where the surface takes it, SHAPE:FROM:TO:STEP where it takes ranges.
std::string ReadChannelOption(const TChannelSurface& surface, std::string_view option, std::string_view text,
                              std::optional<TDensityRange>& channel);
// One target, or a comma-separated list where the surface takes lists, each
// target once: a sweep runs each of its points once, and a shard's sweep line
// (which names them) stays as short as ber-merge reads.
std::string ReadTargetOption(const TChannelSurface& surface, std::string_view option, std::string_view text,
                             std::vector<TTargetChoice>& targets);
std::string ReadTapsOption(const TChannelSurface& surface, std::string_view text, int& taps);
std::string ReadJitterOption(const TChannelSurface& surface, std::string_view text, double& jitter);
