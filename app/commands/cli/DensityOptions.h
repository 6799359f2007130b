#pragma once
// The values the recording-channel options take, shared by `equalizer` and
// `ber`: the channel and its density (or a range of densities), the targets,
// the equaliser's length, the jitter and the precoder. Each reader returns an
// empty string, or the one line that says what is wrong with the value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/cli/ChannelReader.h"

// SNR_p a recording channel takes, in thousandths of a dB: sigma stays a normal number.
constexpr long kLowestPeakSnrMilliDb = -50000, kHighestPeakSnrMilliDb = 200000;

std::string_view ShapeName(TTransitionShape shape);
std::vector<long> DensityPointsMilli(const TDensityRange& range);
// The channel at one density of the range, with the library's sampling defaults.
TRecordingChannel ChannelAt(TTransitionShape shape, long densityMilli);

// The readers of app/commands/cli/ChannelReader.h with the commands' limits: ber's
// (allowRange, allowList) or equalizer's and the tables'.
// "ideal" (none), or SHAPE:DS, or with allowRange SHAPE:FROM:TO:STEP.
std::string ReadChannel(std::string_view option, std::string_view text, bool allowRange,
                        std::optional<TDensityRange>& channel);
// One target, or with allowList a comma-separated list of them.
std::string ReadTargets(std::string_view option, std::string_view text, bool allowList,
                        std::vector<TTargetChoice>& targets);
std::string ReadTaps(std::string_view text, int& taps);
std::string ReadJitter(std::string_view text, double& jitter);
std::string ReadPrecoder(std::string_view text, int& precoder);
