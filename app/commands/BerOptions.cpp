/*
 * Turns the arguments of `ber` into a run. Each option row hands its value to a reader that stores
 * it in commandLine.Ber or says what is wrong with it. ConcludeBer then marks the command line as
 * a ber run and has the request checked as a whole, and RunBerCommand passes that same request to
 * RunBer with the output streams.
 */
#include "app/commands/BerOptions.h"

#include <array>

#include "app/commands/BerCommand.h"
#include "app/commands/CommandLine.h"

namespace {

// A row for a value of `ber`, read by one of the readers of app/commands/BerRequest.h.
template <std::string (*Reader)(BerRequest&, std::string_view)>
void ApplyBer(TCommandLine& commandLine, std::string_view value) {
  // Reader returns an empty string when it took the value, otherwise the complaint, which
  // RefuseIfWrong receives.
  RefuseIfWrong(commandLine, Reader(commandLine.Ber, value));
}

// The reader is a template argument, so each ApplyBer<...> is a plain function and the table can
// be a compile-time constant.
constexpr std::array kBerOptions{
    TOptionSpec{"--snr", "", "FROM[:TO[:STEP]]", "the SNR points in dB (default 6:16:1)", ApplyBer<SetSnrRange>},
    TOptionSpec{"--bits", "", "N", "run whole frames up to N bits a point", ApplyBer<SetBitBudget>},
    TOptionSpec{"--min-events", "", "E", "else: run until E Viterbi error events (default 100) ...",
                ApplyBer<SetMinEvents>},
    TOptionSpec{"--max-bits", "", "N", "... or N bits a point (default 1e9)", ApplyBer<SetMaxBits>},
    TOptionSpec{"--frame", "", "L", "data bits a frame, each followed by 4 tail bits (default 4096)",
                ApplyBer<SetFrameBits>},
    TOptionSpec{"--seed", "", "S", "the noise's seed (default 1)", ApplyBer<SetSeed>},
    TOptionSpec{"--threads", "", "T", "worker threads (default: one a core)", ApplyBer<SetThreads>},
    TOptionSpec{"--shard", "", "I/N", "take the frames f = I (mod N) of every point only; needs --bits",
                ApplyBer<SetShard>},
    TOptionSpec{"--out", "", "FILE.csv", "write the table into FILE.csv (default: standard output)",
                ApplyBer<SetOutFile>},
    TOptionSpec{"--plot", "", "FILE", "draw BER against SNR into FILE.png, FILE.svg or FILE.pdf",
                ApplyBer<SetPlotFile>},
};

void ConcludeBer(TCommandLine& commandLine, const std::vector<std::string>&) {
  commandLine.Action = TCommandLine::TAction::Ber;
  // Rules that join several options, such as --shard needing --bits, can only be judged here,
  // since options may come in either order.
  RefuseIfWrong(commandLine, CheckBerRequest(commandLine.Ber));
}

int RunBerCommand(const TCommandLine& commandLine, const TCommandStreams& streams) {
  return RunBer(commandLine.Ber, streams.out, streams.err, streams.errIsTerminal);
}

constexpr TCommandSpec kBerCommand{
    "ber",       "",           "measure the bit-error rate against SNR and print it as CSV", 0, 0, kBerOptions,
    ConcludeBer, RunBerCommand};

}  // namespace

const TCommandSpec& BerCommandSpec() { return kBerCommand; }
