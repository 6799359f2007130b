#include "app/commands/sweeps/BerOptions.h"

#include <array>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/sweeps/BerCommand.h"
#include "app/commands/sweeps/DensityBerRequest.h"

namespace {

// A row for a value of `ber`, read by one of the readers of app/commands/sweeps/BerRequest.h.
template <std::string (*Reader)(BerRequest&, std::string_view)>
void ApplyBer(TCommandLine& commandLine, std::string_view value) {
  RefuseIfWrong(commandLine, Reader(commandLine.Ber, value));
}

// A row for a value of `ber` over a recording channel, read by one of the readers of
// app/commands/sweeps/DensityBerRequest.h.
template <std::string (*Reader)(TDensityBerRequest&, std::string_view)>
void ApplyDensityBer(TCommandLine& commandLine, std::string_view value) {
  RefuseIfWrong(commandLine, Reader(commandLine.DensityBer, value));
}

constexpr std::array kBerOptions{
    TOptionSpec{"--snr", "", "FROM[:TO[:STEP]]", "the SNR points in dB (default 6:16:1)", ApplyBer<SetSnrRange>},
    TOptionSpec{"--bits", "", "N", "run at least N bits a point, in whole frames", ApplyBer<SetBitBudget>},
    TOptionSpec{"--min-events", "", "E", "else: run until E Viterbi error events (default 100) ...",
                ApplyBer<SetMinEvents>},
    TOptionSpec{"--max-bits", "", "N", "... or N bits a point (default 1e9)", ApplyBer<SetMaxBits>},
    TOptionSpec{"--frame", "", "L", "data bits a frame, each followed by 4 tail bits (default 4096)",
                ApplyBer<SetFrameBits>},
    TOptionSpec{"--seed", "", "S", "the noise's seed (default 1)", ApplyBer<SetSeed>},
    TOptionSpec{"--threads", "", "T", "worker threads (default: one a core)", ApplyBer<SetThreads>},
    TOptionSpec{"--shard", "", "I/N", "take the frames f = I (mod N) of every point only; needs --bits",
                ApplyBer<SetShard>},
    TOptionSpec{"--out", "", "FILE.csv",
                "write the table into FILE.csv (default: standard output); its column bound is the "
                "minimum-distance approximation, which the simulated BER may cross",
                ApplyBer<SetOutFile>},
    TOptionSpec{"--plot", "", "FILE",
                "draw BER against SNR and the minimum-distance approximation into FILE.png, FILE.svg or FILE.pdf",
                ApplyBer<SetPlotFile>},
    TOptionSpec{"--meta", "", "", "start the table with two comment lines that say how it was made", ApplyBer<SetMeta>},
    TOptionSpec{"--resume", "", "FILE.csv",
                "run only the points missing from FILE.csv, a table of this sweep with --meta, and write the "
                "whole table there (or into --out)",
                ApplyBer<SetResumeFile>},
    TOptionSpec{"--channel", "", "CHANNEL",
                "ideal (default), or lorentz:DS, tanh:DS or erf:DS with DS in (0, 10] or FROM:TO:STEP: a recording "
                "channel, whose --snr is SNR_p",
                ApplyDensityBer<SetDensityChannel>},
    TOptionSpec{"--target", "", "T[,T]...",
                "pr4, epr4, e2pr4, pr2, pr1221 or with a recording channel gpr[:L] (optimised, L 2 to 5; default "
                "e2pr4); on the ideal channel each target's levels, its written and user bits counted",
                ApplyDensityBer<SetDensityTargets>},
    TOptionSpec{"--taps", "", "N", "with --channel: the equaliser's taps, 1 to 63 (default 15)",
                ApplyDensityBer<SetDensityTaps>},
    TOptionSpec{"--jitter", "", "SJ", "with --channel: transition jitter sigma_j/T, 0 to 1 (default 0)",
                ApplyDensityBer<SetDensityJitter>},
    TOptionSpec{"--precoder", "", "P",
                "with --channel or --target: user bits through 1/(1 xor D^P), P 0, 1, 2 or 4 (default 4)",
                ApplyDensityBer<SetDensityPrecoder>},
    TOptionSpec{"--find", "", "BER",
                "with --channel: the SNR_p of BER for each density and target, on a 0.5 dB grid from one step below "
                "the equaliser design's prediction, each point to --min-events",
                ApplyDensityBer<SetFindBer>},
};

void ConcludeBer(TCommandLine& commandLine, const std::vector<std::string>&) {
  commandLine.Action = TCommandLine::TAction::Ber;
  RefuseIfWrong(commandLine, CheckBerRequest(commandLine.Ber));
  if (commandLine.Action == TCommandLine::TAction::Ber)
    RefuseIfWrong(commandLine, CheckDensityBerRequest(commandLine.Ber, commandLine.DensityBer));
}

int RunBerCommand(const TCommandLine& commandLine, const TCommandStreams& streams) {
  return RunBer(commandLine.Ber, commandLine.DensityBer, streams.out, streams.err, streams.errIsTerminal);
}

constexpr TCommandSpec kBerCommand{
    "ber",       "",           "measure the bit-error rate against SNR and print it as CSV", 0, 0, kBerOptions,
    ConcludeBer, RunBerCommand};

}  // namespace

const TCommandSpec& BerCommandSpec() { return kBerCommand; }
