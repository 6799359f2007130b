/*
 * Turns the program's arguments into one TCommandLine, and writes the usage text from the same two
 * tables that drive the reading. CLI11 splits the line and calls each option's Apply function as
 * it meets the option; these fill the shared result or refuse. Arguments CLI11 did not know are
 * then judged, and only a line without any goes on to Conclude, which picks the command and checks
 * what goes together. Refusals are stored in the result rather than thrown to the caller, and
 * AnswerCommandLine prints them.
 */
#include "app/commands/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

#include "app/ProgramVersion.h"
#include "app/commands/ExportCommand.h"
#include "app/text/MessageText.h"

namespace {

using TAction = TCommandLine::TAction;

constexpr std::string_view kProgramName = "e2pr4sim";

// Thrown from an option's callback when its request ends the reading (help,
// version, a refused value), so that later arguments are not looked at.
struct TReadingEnded {};

// Export is not among these: the options after it, such as --runs, still have to be read.
bool EndsReading(const TCommandLine& commandLine) {
  return commandLine.Action == TAction::ShowHelp || commandLine.Action == TAction::ShowVersion ||
         commandLine.Action == TAction::Refuse;
}

// Overwrites whatever action was set before, so a caller has to return at once and not set Action
// again.
void Refuse(TCommandLine& commandLine, const std::string& what) {
  commandLine.Action = TAction::Refuse;
  commandLine.Error = std::string(kProgramName) + ": " + what + "; try '" + std::string(kProgramName) + " --help'";
}

// Refuses with the message of a value reader, when it has one.
void RefuseIfWrong(TCommandLine& commandLine, const std::string& error) {
  if (!error.empty()) Refuse(commandLine, error);
}

void AskForHelp(TCommandLine& commandLine, std::string_view) { commandLine.Action = TAction::ShowHelp; }

void AskForVersion(TCommandLine& commandLine, std::string_view) { commandLine.Action = TAction::ShowVersion; }

void AskForExport(TCommandLine& commandLine, std::string_view folder) {
  // An empty folder can come from "--export=" or from an empty quoted argument.
  if (folder.empty()) return Refuse(commandLine, "--export needs a folder name");
  commandLine.Action = TAction::Export;
  commandLine.Export.folder = std::string(folder);
}

void SetExportRuns(TCommandLine& commandLine, std::string_view count) {
  const std::optional<long> runs = ParseRunCount(count);
  if (!runs) return Refuse(commandLine, RunCountError(count));
  commandLine.Export.runs = *runs;
  // Noted apart from the count, because --runs may stand before --export; Conclude refuses it when
  // no export was asked for.
  commandLine.ExportDetailsGiven = true;
}

void LeaveOutPictures(TCommandLine& commandLine, std::string_view) {
  commandLine.Export.pictures = false;
  commandLine.ExportDetailsGiven = true;
}

// An SNR the detection window's control can show: 0 to 30 dB in steps of 0.5 dB.
void SetDetectionSnr(TCommandLine& commandLine, std::string_view text) {
  double snr = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), snr);
  // Halves are exact in binary, so doubling gives an exact test: 7.5 becomes 15 and passes, 7.3
  // becomes about 14.6 and is refused. The negated range also refuses "nan".
  if (error != std::errc() || end != text.data() + text.size() || !(snr >= 0 && snr <= 30) ||
      snr * 2 != std::floor(snr * 2))
    return Refuse(commandLine,
                  "--snr needs a number of dB from 0 to 30 in steps of 0.5, not \"" + EscapedForMessage(text) + "\"");
  commandLine.Detection.snrDb = snr;
}

// The seed reads as the ber command's does.
void SetDetectionSeed(TCommandLine& commandLine, std::string_view text) {
  // A throwaway request lets the ber command's reader do the work without touching the real Ber
  // settings. After a refusal the seed is still copied, but the reading ends there and the result
  // stays refused.
  BerRequest reader;
  RefuseIfWrong(commandLine, SetSeed(reader, text));
  commandLine.Detection.seed = reader.seed;
  commandLine.DetectionSeedGiven = true;
}

void DetectUnterminated(TCommandLine& commandLine, std::string_view) { commandLine.Detect.terminated = false; }

// A row for a value of `ber`, read by one of the readers of app/commands/BerRequest.h.
template <std::string (*Reader)(BerRequest&, std::string_view)>
void ApplyBer(TCommandLine& commandLine, std::string_view value) {
  // The reader is a template argument, not a captured value, so each instance is a plain function
  // that fits a row of the option table.
  RefuseIfWrong(commandLine, Reader(commandLine.Ber, value));
}

// A row for the detection window's channel, read by one of app/commands/ChannelOptions.h.
template <std::string (*Reader)(TDetectionChannelRequest&, std::string_view)>
void ApplyChannel(TCommandLine& commandLine, std::string_view value) {
  RefuseIfWrong(commandLine, Reader(commandLine.DetectionChannel, value));
}

// Also serves as a mark: UsageText leaves out a command's option whose summary equals this text,
// so the help rows of the commands are not printed again and again.
constexpr std::string_view kHelpSummary = "show this help and exit";

// One row an option, in the order the usage text prints them. The first column names the owning
// command, empty for the program itself, and has to be a name in kCommands, or AddOption's lookup
// throws. The same long name may occur under several owners with different readers. The short name
// is only printed: -h is not registered with CLI11 and is answered by AnswerFirstUnread.
const std::array kOptions{
    TOptionSpec{"", "--help", "-h", "", kHelpSummary, AskForHelp},
    TOptionSpec{"", "--version", "", "", "show the version and licence and exit", AskForVersion},
    TOptionSpec{"", "--export", "", "DIR", "write the first runs into DIR without a window and exit", AskForExport},
    TOptionSpec{"", "--runs", "", "N", "with --export: the number of runs, 1 to 1000000 (default 1)", SetExportRuns},
    TOptionSpec{"", "--no-png", "", "", "with --export: write runs.csv and waveform.csv only", LeaveOutPictures},
    TOptionSpec{"", "--snr", "", "DB",
                "open the detection window at DB (0 to 30, steps of 0.5); with --export: also write detect.csv",
                SetDetectionSnr},
    TOptionSpec{"", "--seed", "", "S", "with --snr: the seed of the runs' noise (default 1)", SetDetectionSeed},
    TOptionSpec{"", "--channel", "", "SHAPE:DS", "with --snr: a recording channel, lorentz or tanh at Ds 0.5 to 4.0",
                ApplyChannel<SetDetectionChannel>},
    TOptionSpec{"", "--target", "", "T", "with --channel: pr4, epr4, e2pr4 (default) or optimised",
                ApplyChannel<SetDetectionTarget>},
    TOptionSpec{"", "--taps", "", "N", "with --channel: the equaliser's taps, 1 to 31 (default 15)",
                ApplyChannel<SetDetectionTaps>},
    TOptionSpec{"", "--jitter", "", "SJ", "with --channel: the transition jitter sigma_j/T, 0 to 0.2 (default 0)",
                ApplyChannel<SetDetectionJitter>},
    TOptionSpec{"detect", "--help", "-h", "", kHelpSummary, AskForHelp},
    TOptionSpec{"detect", "--unterminated", "", "",
                "every sample is data, the path may end in any state (default: the last 4 are the tail)",
                DetectUnterminated},
    TOptionSpec{"ber", "--help", "-h", "", kHelpSummary, AskForHelp},
    TOptionSpec{"ber", "--snr", "", "FROM[:TO[:STEP]]", "the SNR points in dB (default 6:16:1)", ApplyBer<SetSnrRange>},
    TOptionSpec{"ber", "--bits", "", "N", "run whole frames up to N bits a point", ApplyBer<SetBitBudget>},
    TOptionSpec{"ber", "--min-events", "", "E", "else: run until E Viterbi error events (default 100) ...",
                ApplyBer<SetMinEvents>},
    TOptionSpec{"ber", "--max-bits", "", "N", "... or N bits a point (default 1e9)", ApplyBer<SetMaxBits>},
    TOptionSpec{"ber", "--frame", "", "L", "data bits a frame, each followed by 4 tail bits (default 4096)",
                ApplyBer<SetFrameBits>},
    TOptionSpec{"ber", "--seed", "", "S", "the noise's seed (default 1)", ApplyBer<SetSeed>},
    TOptionSpec{"ber", "--threads", "", "T", "worker threads (default: one a core)", ApplyBer<SetThreads>},
    TOptionSpec{"ber", "--shard", "", "I/N", "take the frames f = I (mod N) of every point only; needs --bits",
                ApplyBer<SetShard>},
    TOptionSpec{"ber", "--out", "", "FILE.csv", "write the table into FILE.csv (default: standard output)",
                ApplyBer<SetOutFile>},
    TOptionSpec{"ber", "--plot", "", "FILE", "draw BER against SNR into FILE.png, FILE.svg or FILE.pdf",
                ApplyBer<SetPlotFile>},
    TOptionSpec{"ber-merge", "--help", "-h", "", kHelpSummary, AskForHelp},
};

// A command: its name, what it takes besides options, and its line in the usage text.
struct TCommandSpec {
  std::string_view Name;
  std::string_view Arguments;
  std::string_view Summary;
  TAction Action;
  // Both limits are inclusive. A maximum of 0 means that no positional argument is registered at
  // all, so a stray one ends up among the unread arguments.
  std::size_t MinArguments, MaxArguments;
};

const std::array kCommands{
    TCommandSpec{"detect", "[FILE]",
                 "read noisy samples from FILE (or standard input) and print the bits a Viterbi detector finds",
                 TAction::Detect, 0, 1},
    TCommandSpec{"ber", "", "measure the bit-error rate against SNR and print it as CSV", TAction::Ber, 0, 0},
    TCommandSpec{"ber-merge", "FILE.csv...", "add up the shard files of one sweep and print its CSV", TAction::BerMerge,
                 1, SIZE_MAX},
};

// CLI11's application with the arguments it did not know kept in their order
// and kind, for the first of them to be named in the refusal.
class TProgramApp : public CLI::App {
 public:
  using CLI::App::App;
  // missing_ is a protected member of CLI::App, which is why a derived class is needed to reach
  // it.
  const missing_t& Unread() const { return missing_; }
};

// Everything one reading shares. The option callbacks hold references to result, and CLI11 holds
// references to the vectors in commandArguments, so a reader has to stay where it was built until
// parsing is over. The map suits this, as its entries do not move when others are added. The
// pointers in commands are not owning: root keeps the applications alive.
struct TReader {
  TCommandLine result;
  TProgramApp root{"", std::string(kProgramName)};
  std::map<std::string_view, TProgramApp*> commands;
  std::map<std::string_view, std::vector<std::string>> commandArguments;
};

void Prepare(TProgramApp& app) {
  // Without arguments this removes CLI11's built-in help, so that --help can be an ordinary row of
  // kOptions.
  app.set_help_flag();
  // Unknown arguments are collected instead of thrown, so that AnswerFirstUnread can name the
  // first of them in the program's own words.
  app.allow_extras();
}

void AddOption(TReader& reader, const TOptionSpec& spec) {
  TProgramApp& owner = spec.Command.empty() ? reader.root : *reader.commands.at(spec.Command);
  TCommandLine& result = reader.result;
  // Runs after each Apply. The exception leaves CLI11's parse in the middle of the line, so in
  // "--help --runs x" the bad count is never read.
  const auto stopIfEnded = [&result] {
    if (EndsReading(result)) throw TReadingEnded{};
  };
  // An option without a value name becomes a flag. Both kinds trigger on parse: CLI11 would
  // otherwise hold the callbacks back until the line is read, and the first request to end the
  // reading would no longer win. With the override disabled, "--version=x" is an error that
  // RefuseAsTheProgram puts into words.
  if (spec.ValueName.empty()) {
    owner
        .add_flag_function(std::string(spec.LongName),
                           [&result, &spec, stopIfEnded](std::int64_t) {
                             spec.Apply(result, {});
                             stopIfEnded();
                           })
        ->disable_flag_override()
        ->trigger_on_parse();
  } else {
    owner
        .add_option_function<std::string>(std::string(spec.LongName),
                                          [&result, &spec, stopIfEnded](const std::string& value) {
                                            spec.Apply(result, value);
                                            stopIfEnded();
                                          })
        ->type_name(std::string(spec.ValueName))
        ->trigger_on_parse();
  }
}

void BuildReader(TReader& reader) {
  Prepare(reader.root);
  // One command at most: after it, a command's name is a plain argument ("detect ber" reads the file ber).
  reader.root.require_subcommand(0, 1);
  for (const TCommandSpec& command : kCommands) {
    auto app = std::make_shared<TProgramApp>(std::string(command.Summary), std::string(command.Name));
    Prepare(*app);
    // Expecting at least one keeps a "--" inside the command: what follows is its file names.
    if (command.MaxArguments > 0)
      app->add_option("arguments", reader.commandArguments[command.Name])
          ->expected(1, CLI::detail::expected_max_vector_size);
    // The plain pointer is kept for lookups; the next line hands shared ownership to root.
    reader.commands[command.Name] = app.get();
    reader.root.add_subcommand(app);
  }
  // Has to follow the loop above, since AddOption looks its command up in the map.
  for (const TOptionSpec& spec : kOptions) AddOption(reader, spec);
}

// The option of that name of the command given (the program's own without one):
// --snr and --seed are both the program's and the ber command's.
const TOptionSpec* FindOption(std::string_view longName, std::span<const char* const> arguments) {
  // The first argument that equals a command's name decides the owner. For "ber --snr" that gives
  // the ber row, whose value is FROM[:TO[:STEP]], and not the program's own --snr, which takes DB.
  std::string_view command;
  for (const char* argument : arguments)
    for (const TCommandSpec& spec : kCommands)
      if (command.empty() && spec.Name == argument) command = spec.Name;
  for (const TOptionSpec& option : kOptions)
    if (option.LongName == longName && option.Command == command) return &option;
  // No row under that owner, so a row of the same name under another will do for the message.
  for (const TOptionSpec& option : kOptions)
    if (option.LongName == longName) return &option;
  return nullptr;
}

// The first argument no option or command took, in the order given: a lone
// -h asks for help (the program has no other short options to group it with);
// anything else is refused.
bool AnswerFirstUnread(TReader& reader) {
  // The program's own leftovers come before the command's, as they stand before its name on the
  // line. At most one command can be parsed, so the map's alphabetical order does not matter.
  std::vector<const TProgramApp*> apps{&reader.root};
  for (const auto& [name, app] : reader.commands)
    if (app->parsed()) apps.push_back(app);
  // Set by a "--"; from there on an argument such as "-x" counts as a plain one and is not called
  // an unknown option.
  bool optionsEnded = false;
  for (const TProgramApp* app : apps) {
    for (const auto& [kind, argument] : app->Unread()) {
      if (kind == CLI::detail::Classifier::POSITIONAL_MARK) {
        optionsEnded = true;
        continue;
      }
      // A lone "-" is too short to be an option and is reported as an unexpected argument.
      const bool looksLikeOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
      if (looksLikeOption && argument == "-h") {
        // Starts from an empty result, so that settings or a refusal from other arguments do not
        // stay beside the request for help.
        reader.result = {};
        reader.result.Action = TAction::ShowHelp;
      } else if (looksLikeOption) {
        // Only the part before "=" is named: "--colour=red" is reported as --colour.
        Refuse(reader.result, "unknown option " + QuotedForMessage(argument.substr(0, argument.find('='))));
      } else {
        Refuse(reader.result, "unexpected argument " + QuotedForMessage(argument));
      }
      return true;
    }
  }
  return false;
}

// CLI11's refusals, said as the program says them.
void RefuseAsTheProgram(TReader& reader, const CLI::ParseError& error, std::span<const char* const> arguments) {
  // CLI11 tells these cases apart mainly in its message, so the text itself is matched. A CLI11
  // release that words them differently would send them to the general refusal at the end.
  const std::string what = error.what();
  const std::string overrideTail = " was given a disallowed flag override";
  // For a flag given a value the message starts with the name without its dashes, so "--" is put
  // back in front.
  if (what.ends_with(overrideTail))
    return Refuse(
        reader.result,
        "option " + QuotedForMessage("--" + what.substr(0, what.size() - overrideTail.size())) + " takes no value");
  // A missing value reads "NAME: ... missing", so the name is what stands before the first colon.
  const std::string name = what.substr(0, what.find(':'));
  if (const TOptionSpec* option = FindOption(name, arguments); option && what.ends_with(" missing")) {
    // "--export=" ends the line with an empty value, which the option's reader judges.
    if (!arguments.empty() && std::string_view(arguments.back()) == name + "=") {
      option->Apply(reader.result, "");
      // The reader's own message is the better one, such as "--export needs a folder name". If the
      // reader accepts the empty text, the general refusal below still follows.
      if (reader.result.Action == TAction::Refuse) return;
    }
    return Refuse(reader.result,
                  "option " + QuotedForMessage(name) + " needs a value (" + std::string(option->ValueName) + ")");
  }
  // Any other CLI11 error keeps its wording, escaped because it may quote the user's arguments.
  Refuse(reader.result, EscapedForMessage(what));
}

// What only the whole line can tell: which command, and the options that go together.
void Conclude(TReader& reader) {
  TCommandLine& result = reader.result;
  const TCommandSpec* chosen = nullptr;
  for (const TCommandSpec& command : kCommands)
    if (reader.commands.at(command.Name)->parsed()) chosen = &command;
  // With a command, every option of the program that sets a value is refused, because it would
  // have no effect. The first conflict found is the one reported.
  if (chosen) {
    if (result.Action == TAction::Export || result.ExportDetailsGiven)
      return Refuse(result,
                    "--export, --runs and --no-png do not go with the " + std::string(chosen->Name) + " command");
    if (result.Detection.snrDb || result.DetectionSeedGiven)
      return Refuse(result, "--snr and --seed before the " + std::string(chosen->Name) +
                                " command are the detection window's; the command's own go after its name");
    if (result.DetectionChannel.channelGiven || result.DetectionChannel.detailsGiven)
      return Refuse(result,
                    "--channel, --target, --taps and --jitter are the detection window's; they do not go "
                    "with the " +
                        std::string(chosen->Name) + " command");
    // For a command that takes no arguments there is no entry yet, and the lookup makes an empty
    // one.
    const std::vector<std::string>& arguments = reader.commandArguments[chosen->Name];
    if (arguments.size() > chosen->MaxArguments)
      return Refuse(result, "unexpected argument " + QuotedForMessage(arguments[chosen->MaxArguments]));
    if (arguments.size() < chosen->MinArguments)
      return Refuse(result, std::string(chosen->Name) + " needs " + std::string(chosen->Arguments));
    // Set only after the checks above, and before CheckBerRequest below, whose refusal has to
    // replace it.
    result.Action = chosen->Action;
    if (chosen->Action == TAction::Detect && !arguments.empty()) result.Detect.file = arguments.front();
    if (chosen->Action == TAction::BerMerge) result.MergeFiles = arguments;
    if (chosen->Action == TAction::Ber) RefuseIfWrong(result, CheckBerRequest(result.Ber));
    return;
  }
  // Without a command the action is still ShowWindow or Export here, since help, version and
  // refusals have ended the reading earlier.
  if (result.Action == TAction::ShowWindow && result.ExportDetailsGiven)
    return Refuse(result, "--runs and --no-png go with --export");
  if (result.DetectionSeedGiven && !result.Detection.snrDb) return Refuse(result, "--seed goes with --snr");
  if (result.DetectionChannel.detailsGiven && !result.DetectionChannel.channelGiven)
    return Refuse(result, "--target, --taps and --jitter go with --channel");
  if (result.DetectionChannel.channelGiven && !result.Detection.snrDb)
    return Refuse(result, "--channel goes with --snr");
  // Copied only when --channel was given, so that Detection otherwise keeps no channel settings
  // from this line.
  if (result.DetectionChannel.channelGiven) result.Detection.channel = result.DetectionChannel.settings;
  // Has to come last: the export gets its own copy of the detection settings, with the channel
  // already in it.
  result.Export.detection = result.Detection;
}

std::string OptionLine(const TOptionSpec& option, std::size_t indent, std::size_t width) {
  // Four blanks take the place of "-h, ", so that the long names line up.
  std::string names(option.ShortName.empty() ? "    " : "");
  if (!option.ShortName.empty()) names.append(option.ShortName).append(", ");
  names.append(option.LongName);
  if (!option.ValueName.empty()) names.append(" ").append(option.ValueName);
  // Pads to the column but keeps at least two blanks before the summary. The widths just fit the
  // longest names: "    --snr FROM[:TO[:STEP]]" has 26 characters, and two more make the 28 used
  // for the commands.
  names.resize(std::max<std::size_t>(names.size() + 2, width), ' ');
  return std::string(indent, ' ') + names + std::string(option.Summary) + "\n";
}

}  // namespace

// The span looks into a constant with static lifetime, so callers may keep it.
std::span<const TOptionSpec> KnownOptions() { return kOptions; }

// The arguments must not include the program's own name, which would be read as an unexpected
// argument. Wrong input does not throw; it comes back as a result whose action is Refuse.
TCommandLine ParseCommandLine(std::span<const char* const> arguments) {
  TReader reader;
  BuildReader(reader);
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    reader.root.parse(reversed);
  } catch (const TReadingEnded&) {
    // An unread argument from before the stop wins over the request that ended the reading:
    // "--colour --help" is refused for --colour. Those after the stop were never seen.
    AnswerFirstUnread(reader);
    return reader.result;
  } catch (const CLI::ParseError& error) {
    // An unknown argument is reported in preference to CLI11's error, which may only follow from
    // it.
    if (!AnswerFirstUnread(reader)) RefuseAsTheProgram(reader, error, arguments);
    return reader.result;
  }
  // The combinations are judged only when every argument was understood.
  if (!AnswerFirstUnread(reader)) Conclude(reader);
  return reader.result;
}

std::string UsageText() {
  std::string text = "Usage: " + std::string(kProgramName) + " [OPTION]...\n";
  for (const TCommandSpec& command : kCommands)
    text += "       " + std::string(kProgramName) + " " + std::string(command.Name) +
            (command.Arguments.empty() ? "" : " " + std::string(command.Arguments)) + " [OPTION]...\n";
  text +=
      "Shows how random data bits pass through an E2PR4 partial-response read channel.\n"
      "Started without options, it opens its window; each press of the button is one run.\n\nOptions:\n";
  for (const TOptionSpec& option : kOptions)
    if (option.Command.empty()) text += OptionLine(option, 2, 24);
  text += "\nThe export writes run-0001.png ... (the plot of each run), runs.csv and waveform.csv.\n\nCommands:\n";
  for (const TCommandSpec& command : kCommands) {
    text += "  " + std::string(command.Name) + (command.Arguments.empty() ? "" : " " + std::string(command.Arguments)) +
            "\n      " + std::string(command.Summary) + "\n";
    // Runs through all options for each command, so rows of one command need not stand together in
    // the table.
    for (const TOptionSpec& option : kOptions)
      if (option.Command == command.Name && option.Summary != kHelpSummary) text += OptionLine(option, 4, 28);
  }
  text +=
      "\nKeys in the window:\n"
      "  C, Alt+C, Space, click  the next run\n"
      "  Ctrl+S                  save the picture as a PNG file\n"
      "  Ctrl+C                  copy the run as text\n"
      "  F1                      about the program\n"
      "  Ctrl+Q                  quit\n";
  return text;
}

std::string VersionText() {
  return std::string(kProgramName) + " " + E2PR4SIM_VERSION + "\n" +
         "Copyright (c) The E2PR4 Signal Simulator authors. MIT License: free to use, change and share; no warranty.\n";
}

// Returns the exit status. Flushing before the stream is tested makes a failed write, such as to a
// full disk, give 1 instead of 0.
int AnswerCommandLine(const TCommandLine& commandLine, std::ostream& out, std::ostream& err) {
  switch (commandLine.Action) {
    case TAction::ShowHelp: out << UsageText() << std::flush; return out ? 0 : 1;
    case TAction::ShowVersion: out << VersionText() << std::flush; return out ? 0 : 1;
    case TAction::Refuse: err << commandLine.Error << '\n' << std::flush; return kUsageExitStatus;
    // The other actions print nothing and also give 0, so a caller has to look at Action to tell
    // an answered line from one whose work is still to be done.
    default: break;
  }
  return 0;
}
