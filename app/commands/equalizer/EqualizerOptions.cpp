/*
 * Describes the equalizer subcommand to the shared command line: an option table, a concluding
 * check and a run step, bundled in one constant that EqualizerCommandSpec hands out. An option's
 * value passes through ApplyEqualizer to a reader, which fills commandLine.Equalizer or returns an
 * error text. ConcludeEqualizer then checks the request as a whole, and RunEqualizerCommand hands
 * it on with the output streams.
 */
#include "app/commands/equalizer/EqualizerOptions.h"

#include <array>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/equalizer/EqualizerCommand.h"

namespace {

// The reader is a template argument rather than a captured value, so each instance is a plain
// function whose address can stand in the constexpr table below.
template <std::string (*Reader)(TEqualizerRequest&, std::string_view)>
void ApplyEqualizer(TCommandLine& commandLine, std::string_view value) {
  RefuseIfWrong(commandLine, Reader(commandLine.Equalizer, value));
}

constexpr std::array kEqualizerOptions{
    TOptionSpec{"--channel", "", "SHAPE:DS", "lorentz:DS, tanh:DS or erf:DS, DS in (0, 10] (needed)",
                ApplyEqualizer<SetEqualizerChannel>},
    TOptionSpec{"--target", "", "T", "pr4, epr4, e2pr4, pr2, pr1221 or gpr[:L] (L 2 to 5; needed)",
                ApplyEqualizer<SetEqualizerTarget>},
    TOptionSpec{"--taps", "", "N", "taps, 1 to 63 (default 15)", ApplyEqualizer<SetEqualizerTaps>},
    TOptionSpec{"--snr", "", "DB", "SNR_p = 10 log10(Vp^2/sigma^2) of the design (default 20)",
                ApplyEqualizer<SetEqualizerSnr>},
    TOptionSpec{"--jitter", "", "SJ", "transition jitter sigma_j/T, 0 to 1 (default 0)",
                ApplyEqualizer<SetEqualizerJitter>},
    TOptionSpec{"--design-snr", "", "DB",
                "design for the noise of SNR_p DB, -50 to 300, instead of --snr's (near zero forcing when high)",
                ApplyEqualizer<SetEqualizerDesignSnr>},
    TOptionSpec{"--predictor", "", "L", "also design an order-L noise predictor, 0 to 8, and print its figures",
                ApplyEqualizer<SetEqualizerPredictor>},
    TOptionSpec{"--plot", "", "FILE",
                "draw the responses and the frequency response into FILE.png, FILE.svg or FILE.pdf",
                ApplyEqualizer<SetEqualizerPlot>},
};

// A missing --channel or --target shows only in the whole request, since no reader runs for an
// option that was not given.
void ConcludeEqualizer(TCommandLine& commandLine, const std::vector<std::string>&) {
  commandLine.Action = TCommandLine::TAction::Equalizer;
  RefuseIfWrong(commandLine, CheckEqualizerRequest(commandLine.Equalizer));
}

int RunEqualizerCommand(const TCommandLine& commandLine, const TCommandStreams& streams) {
  return RunEqualizer(commandLine.Equalizer, streams.out, streams.err);
}

constexpr TCommandSpec kEqualizerCommand{
    "equalizer",
    "",
    "design the MMSE equaliser of a recording channel toward a target and print it",
    0,
    0,
    kEqualizerOptions,
    ConcludeEqualizer,
    RunEqualizerCommand};

}  // namespace

// The constant has static storage, so the reference stays valid for the whole run.
const TCommandSpec& EqualizerCommandSpec() { return kEqualizerCommand; }
