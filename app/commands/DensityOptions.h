#pragma once
// The values the recording-channel options take, shared by `equalizer` and
// `ber`: the channel and its density (or a range of densities), the targets,
// the equaliser's length, the jitter and the precoder. Each reader returns an
// empty string, or the one line that says what is wrong with the value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/PartialResponseTarget.h"
#include "channel/RecordingChannel.h"

constexpr int kMinTaps = 1, kMaxTaps = 63;
constexpr int kMinGeneralisedLength = 2, kMaxGeneralisedLength = 5;
constexpr long kMaxDensityMilli = 10000;  // Ds <= 10
constexpr double kMaxJitter = 1;          // sigma_j / T
// SNR_p a recording channel takes, in thousandths of a dB: sigma stays a normal number.
constexpr long kLowestPeakSnrMilliDb = -50000, kHighestPeakSnrMilliDb = 200000;

// A target as the command line names it: a fixed one, or one optimised with the equaliser.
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

std::string_view ShapeName(TTransitionShape shape);
std::vector<long> DensityPointsMilli(const TDensityRange& range);
// The channel at one density of the range, with the library's sampling defaults.
TRecordingChannel ChannelAt(TTransitionShape shape, long densityMilli);

// "ideal" (none), or SHAPE:DS, or with allowRange SHAPE:FROM:TO:STEP.
std::string ReadChannel(std::string_view option, std::string_view text, bool allowRange,
                        std::optional<TDensityRange>& channel);
// One target, or with allowList a comma-separated list of them.
std::string ReadTargets(std::string_view option, std::string_view text, bool allowList,
                        std::vector<TTargetChoice>& targets);
std::string ReadTaps(std::string_view text, int& taps);
std::string ReadJitter(std::string_view text, double& jitter);
std::string ReadPrecoder(std::string_view text, int& precoder);
