/*
 * Ties the readers of the llr command to the command line. Each row of kLlrOptions names an
 * option, its help and an ApplyLlr instance that stores the value in commandLine.Llr. ConcludeLlr
 * then checks the request as a whole, and RunLlrCommand runs it with the streams it is given.
 */
#include "app/commands/figures/LlrOptions.h"

#include <array>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/figures/LlrCommand.h"

namespace {

// The reader is a template argument, so every option gets a plain function of the same signature,
// which a constexpr table can hold. A message returned by the reader goes to RefuseIfWrong.
template <std::string (*Reader)(TLlrRequest&, std::string_view)>
void ApplyLlr(TCommandLine& commandLine, std::string_view value) {
  RefuseIfWrong(commandLine, Reader(commandLine.Llr, value));
}

// The ranges and defaults in these help texts are words alone. The limits are enforced by the
// readers and the defaults set in TLlrRequest, so a change there has to be repeated here by hand.
constexpr std::array kLlrOptions{
    TOptionSpec{"--channel", "", "SHAPE:DS", "lorentz:DS, tanh:DS or erf:DS, DS in (0, 10] (needed)",
                ApplyLlr<SetLlrChannel>},
    TOptionSpec{"--target", "", "T", "pr4, epr4, e2pr4, pr2, pr1221 or gpr[:L] (L 2 to 5; needed)",
                ApplyLlr<SetLlrTarget>},
    TOptionSpec{"--snr", "", "DB", "the point's SNR_p = 10 log10(Vp^2/sigma^2) in dB (needed)", ApplyLlr<SetLlrSnr>},
    TOptionSpec{"--detector", "", "D",
                "a detector with soft output: bcjr[:L][:maxlog|:logmap], L the predictor's order (default bcjr)",
                ApplyLlr<SetLlrDetector>},
    TOptionSpec{"--taps", "", "N", "the equaliser's taps, 1 to 63 (default 15)", ApplyLlr<SetLlrTaps>},
    TOptionSpec{"--jitter", "", "SJ", "transition jitter sigma_j/T, 0 to 1 (default 0)", ApplyLlr<SetLlrJitter>},
    TOptionSpec{"--bits", "", "N", "run at least N data bits, in whole frames of 4096 (default 1e6)",
                ApplyLlr<SetLlrBits>},
    TOptionSpec{"--seed", "", "S", "the noise's seed (default 1)", ApplyLlr<SetLlrSeed>},
    TOptionSpec{"--threads", "", "T", "worker threads (default: one a core)", ApplyLlr<SetLlrThreads>},
    TOptionSpec{"--bin", "", "W", "the calibration's bins of |LLR|, W wide: 0.125 to 16 in steps of 0.125 (default 1)",
                ApplyLlr<SetLlrBin>},
    TOptionSpec{"--out", "", "FILE", "the figure: FILE.png, FILE.svg or FILE.pdf (needed)", ApplyLlr<SetLlrOut>},
};

void ConcludeLlr(TCommandLine& commandLine, const std::vector<std::string>&) {
  commandLine.Action = TCommandLine::TAction::Llr;
  // Belongs after the last option has been applied, since the needed options may come in any order
  // and the check looks at all of them together.
  RefuseIfWrong(commandLine, CheckLlrRequest(commandLine.Llr));
}

int RunLlrCommand(const TCommandLine& commandLine, const TCommandStreams& streams) {
  return RunLlr(commandLine.Llr, streams.out, streams.err);
}

constexpr TCommandSpec kLlrCommand{"llr",
                                   "",
                                   "draw a soft-output detector's LLR histograms and calibration at one SNR_p",
                                   0,
                                   0,
                                   kLlrOptions,
                                   ConcludeLlr,
                                   RunLlrCommand};

}  // namespace

// The reference is to a constant of static storage and stays valid for the whole run.
const TCommandSpec& LlrCommandSpec() { return kLlrCommand; }
