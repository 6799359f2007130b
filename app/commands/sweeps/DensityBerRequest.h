#pragma once
// What `e2pr4sim ber` is asked to measure over a recording channel: the
// densities, the targets, the equaliser's taps, the jitter and the precoder,
// and with --find the BER whose SNR is sought. Without --channel (or with
// --channel ideal) ber is the ideal channel's sweep: of its own E2PR4 channel,
// or with --channel ideal --target (and --precoder) of each fixed target named.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/cli/DensityOptions.h"
#include "app/commands/sweeps/BerRequest.h"
#include "channel/detectors/DetectorTable.h"

struct TDensityBerRequest {
  std::optional<TDensityRange> channel;  // none: the ideal channel
  std::vector<TTargetChoice> targets{TTargetChoice{"e2pr4", NamedTarget("e2pr4"), 5}};
  int taps = 15;
  double jitter = 0;                       // sigma_j / T
  int precoder = 4;                        // user bits a_k = c_k xor c_{k-P}
  std::vector<TDetectorChoice> detectors;  // --detector; empty: the plain Viterbi, without the detector columns
  std::optional<double> findBer;
  std::string findBerText;            // as given, for a refusal
  bool recordingOptionGiven = false;  // --taps, --jitter or --find
  bool idealNamed = false;            // --channel ideal
  bool idealTargetsGiven = false;     // --target or --precoder: with --channel ideal, its targets named
};

std::string SetDensityChannel(TDensityBerRequest& request, std::string_view text);
std::string SetDensityTargets(TDensityBerRequest& request, std::string_view text);
std::string SetDensityTaps(TDensityBerRequest& request, std::string_view text);
std::string SetDensityJitter(TDensityBerRequest& request, std::string_view text);
std::string SetDensityPrecoder(TDensityBerRequest& request, std::string_view text);
std::string SetDensityDetectors(TDensityBerRequest& request, std::string_view text);
std::string SetFindBer(TDensityBerRequest& request, std::string_view text);

// The detectors named (one for a sweep without --detector): the points of a density and target.
std::size_t DetectorsPerTarget(const TDensityBerRequest& density);

// The choices that only make sense together. Empty, or what is wrong.
std::string CheckDensityBerRequest(const BerRequest& ber, const TDensityBerRequest& density);
