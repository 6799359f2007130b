/*
 * Binds each option of `ber` to a reader and runs the command. A row of the table holds a function
 * stamped out from a template, which passes the option's text to its reader and the reader's
 * answer to RefuseIfWrong. Values that define the sweep are also recorded, so that --resume can
 * apply them again over the settings read from a table. After parsing, ConcludeBer checks the
 * combined choices, or leaves that to RunBerCommand when the sweep must first be read from a file.
 * RunBerCommand then hands both requests to RunBer.
 */
#include "app/commands/sweeps/BerOptions.h"

#include <array>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/sweeps/BerCommand.h"
#include "app/commands/sweeps/DensityBerRequest.h"
#include "app/commands/sweeps/ResumedSweep.h"
#include "app/commands/sweeps/SweepDetectors.h"
#include "messages/MessageText.h"

namespace {

// A row for a value of `ber`, read by one of the readers of app/commands/sweeps/BerRequest.h.
template <std::string (*Reader)(BerRequest&, std::string_view)>
void ApplyBer(TCommandLine& commandLine, std::string_view value) {
  // The reader is a template argument, so each instance is a plain function with no state and its
  // address can stand in a constexpr table. A reader answers with an error text, empty when the
  // value was taken.
  RefuseIfWrong(commandLine, Reader(commandLine.Ber, value));
}

// Gives a reader of BerRequest the signature that takes both requests, so that readers of either
// kind can be kept in one list, sweepOptionsGiven.
template <std::string (*Reader)(BerRequest&, std::string_view)>
std::string SetBer(BerRequest& ber, TDensityBerRequest&, std::string_view value) {
  return Reader(ber, value);
}

// The counterpart of SetBer for readers of the recording channel's request; here the BerRequest is
// the argument left unused.
template <std::string (*Reader)(TDensityBerRequest&, std::string_view)>
std::string SetDensityBer(BerRequest&, TDensityBerRequest& density, std::string_view value) {
  return Reader(density, value);
}

// A row for a value that names the sweep, kept as given for --resume.
template <std::string (*Set)(BerRequest&, TDensityBerRequest&, std::string_view)>
void ApplySweep(TCommandLine& commandLine, std::string_view value) {
  RefuseIfWrong(commandLine, Set(commandLine.Ber, commandLine.DensityBer, value));
  // The setter is stored beside the text so that the same reading can be repeated on another pair
  // of requests. The text is copied because a string_view does not keep its characters alive.
  commandLine.Ber.sweepOptionsGiven.push_back({Set, std::string(value)});
}

// A row for a value of the ideal channel's sweep (app/commands/sweeps/BerRequest.h)
// and one over a recording channel (app/commands/sweeps/DensityBerRequest.h).
template <std::string (*Reader)(BerRequest&, std::string_view)>
constexpr auto ApplySweepBer = ApplySweep<SetBer<Reader>>;
// ApplyDensityBer<SetDensityTaps>, for example, is ApplySweep<SetDensityBer<SetDensityTaps>>: it
// sets the taps and records SetDensityBer<SetDensityTaps> with the text given.
template <std::string (*Reader)(TDensityBerRequest&, std::string_view)>
constexpr auto ApplyDensityBer = ApplySweep<SetDensityBer<Reader>>;

// The wrapper in a row's last column decides what --resume knows of the option. One that changes
// which points are run or what they count needs ApplySweepBer or ApplyDensityBer. ApplyBer is for
// those that only say how to run or where to write, such as --threads and --out: they are not
// recorded in sweepOptionsGiven.
constexpr std::array kBerOptions{
    TOptionSpec{"--snr", "", "FROM[:TO[:STEP]]", "the SNR points in dB (default 6:16:1)", ApplySweepBer<SetSnrRange>},
    TOptionSpec{"--bits", "", "N", "run at least N bits a point, in whole frames", ApplySweepBer<SetBitBudget>},
    TOptionSpec{"--min-events", "", "E", "else: run until E Viterbi error events (default 100) ...",
                ApplySweepBer<SetMinEvents>},
    TOptionSpec{"--max-bits", "", "N", "... or N bits a point (default 1e9)", ApplySweepBer<SetMaxBits>},
    TOptionSpec{"--frame", "", "L", "data bits a frame, each followed by 4 tail bits (default 4096)",
                ApplySweepBer<SetFrameBits>},
    TOptionSpec{"--seed", "", "S", "the noise's seed (default 1)", ApplySweepBer<SetSeed>},
    TOptionSpec{"--threads", "", "T", "worker threads (default: one a core)", ApplyBer<SetThreads>},
    TOptionSpec{"--shard", "", "I/N", "take the frames f = I (mod N) of every point only; needs --bits",
                ApplySweepBer<SetShard>},
    TOptionSpec{"--out", "", "FILE.csv",
                "write the table into FILE.csv (default: standard output); its column bound is the "
                "minimum-distance approximation, which the simulated BER may cross",
                ApplyBer<SetOutFile>},
    TOptionSpec{"--plot", "", "FILE",
                "draw BER against SNR and the minimum-distance approximation into FILE.png, FILE.svg or FILE.pdf",
                ApplyBer<SetPlotFile>},
    TOptionSpec{"--meta", "", "", "start the table with two comment lines that say how it was made", ApplyBer<SetMeta>},
    TOptionSpec{"--resume", "", "FILE.csv",
                "finish the sweep of FILE.csv, a table with --meta whose first lines name it (options given "
                "beside must agree), running only its missing points, and write the whole table there (or into --out)",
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
    TOptionSpec{"--detector", "", "D[,D]...",
                "with --channel: viterbi (default), npml[:L[:FORM]] or bcjr[:L[:FORM]], each a curve with its "
                "predictor's figures",
                ApplyDensityBer<SetDensityDetectors>},
    TOptionSpec{"--find", "", "BER",
                "with --channel: the SNR_p of BER for each density and target, on a 0.5 dB grid from one step below "
                "the equaliser design's prediction, each point to --min-events",
                ApplyDensityBer<SetFindBer>},
};

// The choices that only make sense together.
void CheckBerChoices(TCommandLine& commandLine) {
  // The checks run from the general to the special. A refusal shows as an Action other than Ber,
  // so each later check runs only on choices that passed the ones before it, and the first error
  // is the one reported.
  RefuseIfWrong(commandLine, CheckBerRequest(commandLine.Ber));
  if (commandLine.Action == TCommandLine::TAction::Ber)
    RefuseIfWrong(commandLine, CheckDensityBerRequest(commandLine.Ber, commandLine.DensityBer));
  if (commandLine.Action == TCommandLine::TAction::Ber)
    RefuseIfWrong(commandLine, CheckSweepDetectors(commandLine.Ber, commandLine.DensityBer));
}

// The operands can be ignored because the command's spec allows none.
void ConcludeBer(TCommandLine& commandLine, const std::vector<std::string>&) {
  // Set before the checks, since the second and third of them run only while Action is Ber.
  commandLine.Action = TCommandLine::TAction::Ber;
  // --resume's sweep is the table's, the options given set over it: checked once it is read.
  if (commandLine.Ber.resumeFile.empty()) CheckBerChoices(commandLine);
}

int RunBerCommand(const TCommandLine& commandLine, const TCommandStreams& streams) {
  if (commandLine.Ber.resumeFile.empty())
    return RunBer(commandLine.Ber, commandLine.DensityBer, streams.out, streams.err, streams.errIsTerminal);
  // The parsed command line is const, so the table's sweep goes into a copy. The copy's Action is
  // already Ber, as CheckBerChoices needs.
  TCommandLine resumed = commandLine;
  try {
    // Gets the whole request, including the recorded options and the file's name. Both halves of
    // its result replace the copy's, so nothing parsed into the copy's two requests survives
    // unless SweepToResume carried it over.
    TTableSweep sweep = SweepToResume(commandLine.Ber);
    resumed.Ber = std::move(sweep.ber);
    resumed.DensityBer = std::move(sweep.density);
  } catch (const std::runtime_error& e) {
    // The message can quote text from the file or its name, so it is escaped before it reaches the
    // terminal.
    streams.err << "e2pr4sim: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  // The check that ConcludeBer put off. It comes after parsing has ended, so a refusal has to be
  // answered here, with AnswerCommandLine giving the exit status, and no sweep starts.
  CheckBerChoices(resumed);
  if (resumed.Action != TCommandLine::TAction::Ber) return AnswerCommandLine(resumed, streams.out, streams.err);
  return RunBer(resumed.Ber, resumed.DensityBer, streams.out, streams.err, streams.errIsTerminal);
}

// The two zeros are the least and the most operands: `ber` takes options only.
constexpr TCommandSpec kBerCommand{
    "ber",       "",           "measure the bit-error rate against SNR and print it as CSV", 0, 0, kBerOptions,
    ConcludeBer, RunBerCommand};

}  // namespace

// The spec is a constant with static storage, so the reference stays valid for the whole run.
const TCommandSpec& BerCommandSpec() { return kBerCommand; }
