#include "app/commands/cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>

#include "app/ProgramVersion.h"
#include "app/commands/cli/ExportCommand.h"
#include "app/commands/coding/CodeCommand.h"
#include "app/commands/coding/CodedBerCommand.h"
#include "app/commands/detect/DetectCommand.h"
#include "app/commands/equalizer/EqualizerOptions.h"
#include "app/commands/figures/BerPlotOptions.h"
#include "app/commands/figures/LlrOptions.h"
#include "app/commands/sweeps/BerMergeCommand.h"
#include "app/commands/sweeps/BerOptions.h"
#include "app/commands/targets/TargetsCommand.h"
#include "app/text/WindowKeyTable.h"
#include "messages/MessageText.h"

namespace {

using TAction = TCommandLine::TAction;

// The commands, in the order the usage text lists them. A new command is a new file and a new line here.
constexpr std::array<TCommandRegistration, 9> kCommands{DetectCommandSpec,    BerCommandSpec,     BerMergeCommandSpec,
                                                        EqualizerCommandSpec, BerPlotCommandSpec, LlrCommandSpec,
                                                        TargetsCommandSpec,   CodeCommandSpec,    CodedBerCommandSpec};

// Thrown from an option's callback when its request ends the reading (help,
// version, a refused value), so that later arguments are not looked at.
struct TReadingEnded {};

bool EndsReading(const TCommandLine& commandLine) {
  return commandLine.Action == TAction::ShowHelp || commandLine.Action == TAction::ShowVersion ||
         commandLine.Action == TAction::Refuse;
}

void AskForHelp(TCommandLine& commandLine, std::string_view) { commandLine.Action = TAction::ShowHelp; }

void AskForVersion(TCommandLine& commandLine, std::string_view) { commandLine.Action = TAction::ShowVersion; }

// An SNR the detection window's control can show: 0 to 30 dB in steps of 0.5 dB.
void SetDetectionSnr(TCommandLine& commandLine, std::string_view text) {
  double snr = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), snr);
  if (error != std::errc() || end != text.data() + text.size() || !(snr >= 0 && snr <= 30) ||
      snr * 2 != std::floor(snr * 2))
    return RefuseCommandLine(commandLine,
                             "--snr needs a number of dB from 0 to 30 in steps of 0.5, not " + QuotedForMessage(text));
  commandLine.Detection.snrDb = snr;
}

// The seed reads as the ber command's does.
void SetDetectionSeed(TCommandLine& commandLine, std::string_view text) {
  BerRequest reader;
  RefuseIfWrong(commandLine, SetSeed(reader, text));
  commandLine.Detection.seed = reader.seed;
  commandLine.DetectionSeedGiven = true;
}

// A row for the detection window's channel, read by one of app/commands/cli/ChannelOptions.h.
template <std::string (*Reader)(TDetectionChannelRequest&, std::string_view)>
void ApplyChannel(TCommandLine& commandLine, std::string_view value) {
  RefuseIfWrong(commandLine, Reader(commandLine.DetectionChannel, value));
}

constexpr std::string_view kHelpSummary = "show this help and exit";

// Every command's -h and --help, and the program's.
constexpr TOptionSpec kHelpOption{"--help", "-h", "", kHelpSummary, AskForHelp};

constexpr TOptionSpec kVersionOption{"--version", "", "", "show the version and licence and exit", AskForVersion};

// --snr and --seed before any command: the detection window's at start, and detect.csv with --export.
constexpr std::array kDetectionWindowOptions{
    TOptionSpec{"--snr", "", "DB",
                "open the detection window at DB (0 to 30, steps of 0.5); with --export: also write detect.csv",
                SetDetectionSnr},
    TOptionSpec{"--seed", "", "S", "with --snr: the seed of the runs' noise (default 1)", SetDetectionSeed},
    TOptionSpec{"--channel", "", "SHAPE:DS",
                "with --snr: a recording channel, lorentz, tanh or erf at Ds 0.5 to 4.0, or ideal (the default)",
                ApplyChannel<SetDetectionChannel>},
    TOptionSpec{
        "--target", "", "T",
        "with --channel: pr4, epr4, e2pr4 (default), pr2, pr1221 or gpr:5 (optimised; not on the ideal channel)",
        ApplyChannel<SetDetectionTarget>},
    TOptionSpec{"--taps", "", "N", "with --channel: the equaliser's taps, 1 to 31 (default 15)",
                ApplyChannel<SetDetectionTaps>},
    TOptionSpec{"--jitter", "", "SJ", "with --channel: the transition jitter sigma_j/T, 0 to 0.2 (default 0)",
                ApplyChannel<SetDetectionJitter>},
};

// The program's own options in the order the usage text lists them: help and
// version, the export's, then the detection window's.
std::vector<TOptionSpec> ProgramOptions() {
  std::vector<TOptionSpec> options{kHelpOption, kVersionOption};
  const std::span<const TOptionSpec> exportOptions = ExportOptions();
  options.insert(options.end(), exportOptions.begin(), exportOptions.end());
  options.insert(options.end(), kDetectionWindowOptions.begin(), kDetectionWindowOptions.end());
  return options;
}

// A command's options with its -h and --help first.
std::vector<TOptionSpec> CommandOptions(const TCommandSpec& command) {
  std::vector<TOptionSpec> options{kHelpOption};
  options.insert(options.end(), command.Options.begin(), command.Options.end());
  return options;
}

// One CLI11 application: the program's or a command's, its arguments and the options' rows it reads.
struct TAppReading {
  CLI::App* app;
  const TCommandSpec* command;  // none: the program
  std::vector<TOptionSpec> options;
  std::vector<std::string> arguments;
};

struct TReader {
  TCommandLine result;
  CLI::App root{"", std::string(kProgramName)};
  // The program first, then the commands in their order; each stays in place for its options' callbacks.
  std::vector<std::unique_ptr<TAppReading>> apps;
};

// A switch given a value ("--help=yes") is refused; CLI11 hands "true" for one
// given none (and for "--help=true", which is let pass as it always was).
void ApplySwitch(TCommandLine& result, const TOptionSpec& spec, const std::string& given) {
  if (given != "true")
    return RefuseCommandLine(result, "option " + QuotedForMessage(std::string(spec.LongName)) + " takes no value");
  spec.Apply(result, {});
}

void AddOption(TReader& reader, TAppReading& reading, const TOptionSpec& spec) {
  TCommandLine& result = reader.result;
  const TCommandSpec* command = reading.command;
  // The help asked for is the command's.
  const auto applied = [&result, command] {
    if (result.Action == TAction::ShowHelp) result.Command = command;
    if (EndsReading(result)) throw TReadingEnded{};
  };
  const std::string name(spec.LongName);
  if (spec.ValueName.empty()) {
    // A flag keeps the value given with it; CLI11 calls `each` as it reads the flag.
    reading.app->add_flag(name)
        ->each([&result, &spec, applied](const std::string& given) {
          ApplySwitch(result, spec, given);
          applied();
        })
        ->trigger_on_parse();
  } else {
    reading.app
        ->add_option_function<std::string>(name,
                                           [&result, &spec, applied](const std::string& value) {
                                             spec.Apply(result, value);
                                             applied();
                                           })
        ->type_name(std::string(spec.ValueName))
        ->trigger_on_parse();
  }
}

// Unknown arguments are kept for AnswerFirstUnread, which names the first of them;
// -h is read there too, alone: CLI11 would take "-hv" for -h -v.
void Prepare(CLI::App& app) {
  app.set_help_flag();
  app.allow_extras();
}

void BuildReader(TReader& reader) {
  Prepare(reader.root);
  // One command at most: after it, a command's name is a plain argument ("detect ber" reads the file ber).
  reader.root.require_subcommand(0, 1);
  reader.apps.push_back(std::make_unique<TAppReading>(TAppReading{&reader.root, nullptr, ProgramOptions(), {}}));
  for (const TCommandRegistration registration : kCommands) {
    const TCommandSpec& command = registration();
    CLI::App* app = reader.root.add_subcommand(std::string(command.Name), std::string(command.Summary));
    Prepare(*app);
    auto reading = std::make_unique<TAppReading>(TAppReading{app, &command, CommandOptions(command), {}});
    // Expecting at least one keeps a "--" inside the command: what follows is its file names.
    if (command.MaxArguments > 0) app->add_option("arguments", reading->arguments)->expected(1, -1);
    reader.apps.push_back(std::move(reading));
  }
  for (const std::unique_ptr<TAppReading>& reading : reader.apps)
    for (const TOptionSpec& spec : reading->options) AddOption(reader, *reading, spec);
}

// The option of that name of the command given (the program's own without one):
// --snr and --seed are both the program's and the ber command's.
std::optional<TOptionSpec> FindOption(const TReader& reader, std::string_view longName,
                                      std::span<const char* const> arguments) {
  const TAppReading* given = nullptr;
  for (const char* argument : arguments)
    for (const std::unique_ptr<TAppReading>& reading : reader.apps)
      if (!given && reading->command && reading->command->Name == argument) given = reading.get();
  for (const std::unique_ptr<TAppReading>& reading : reader.apps)
    for (const TOptionSpec& option : reading->options)
      if (option.LongName == longName && (given ? reading.get() == given : !reading->command)) return option;
  for (const std::unique_ptr<TAppReading>& reading : reader.apps)
    for (const TOptionSpec& option : reading->options)
      if (option.LongName == longName) return option;
  return std::nullopt;
}

// The program, then the commands read, by name: after a "--" CLI11 may read
// more than one command's name as a command.
std::vector<const TAppReading*> ReadApps(const TReader& reader) {
  std::vector<const TAppReading*> read;
  for (const std::unique_ptr<TAppReading>& reading : reader.apps)
    if (!reading->command || reading->app->parsed()) read.push_back(reading.get());
  std::sort(read.begin() + 1, read.end(),
            [](const TAppReading* a, const TAppReading* b) { return a->command->Name < b->command->Name; });
  return read;
}

// The first argument no option or command took, in the order given: a lone
// -h asks for help (the program has no other short options to group it with);
// anything else is refused. CLI11 keeps the "--" that ends an application's
// options among them: the first "--" it keeps for one can be nothing else.
bool AnswerFirstUnread(TReader& reader) {
  bool optionsEnded = false;
  for (const TAppReading* reading : ReadApps(reader)) {
    bool markSeen = false;
    for (const std::string& argument : reading->app->remaining()) {
      if (!markSeen && argument == "--") {
        markSeen = optionsEnded = true;
        continue;
      }
      const bool looksLikeOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
      if (looksLikeOption && argument == "-h") {
        reader.result = {};
        reader.result.Action = TAction::ShowHelp;
        reader.result.Command = reading->command;
      } else if (looksLikeOption) {
        RefuseCommandLine(reader.result, "unknown option " + QuotedForMessage(argument.substr(0, argument.find('='))));
      } else {
        RefuseCommandLine(reader.result, "unexpected argument " + QuotedForMessage(argument));
      }
      return true;
    }
  }
  return false;
}

// An option that wants a value ran out of arguments: it was the last one.
void RefuseMissingValue(TReader& reader, std::span<const char* const> arguments) {
  const std::string last = arguments.empty() ? std::string() : std::string(arguments.back());
  const std::string name = last.substr(0, last.find('='));
  const std::optional<TOptionSpec> option = FindOption(reader, name, arguments);
  if (!option) return RefuseCommandLine(reader.result, "option " + QuotedForMessage(name) + " needs a value");
  // "--export=" ends the line with an empty value, which the option's reader judges.
  if (last == name + "=") {
    option->Apply(reader.result, "");
    if (reader.result.Action == TAction::Refuse) return;
  }
  RefuseCommandLine(reader.result,
                    "option " + QuotedForMessage(name) + " needs a value (" + std::string(option->ValueName) + ")");
}

// What only the whole line can tell: which command, and the options that go together.
void Conclude(TReader& reader) {
  TCommandLine& result = reader.result;
  const TAppReading* chosen = nullptr;
  for (const std::unique_ptr<TAppReading>& reading : reader.apps)
    if (reading->command && reading->app->parsed()) chosen = reading.get();
  if (chosen) {
    const TCommandSpec& command = *chosen->command;
    if (result.Action == TAction::Export || result.ExportDetailsGiven)
      return RefuseCommandLine(
          result, "--export, --runs and --no-png do not go with the " + std::string(command.Name) + " command");
    if (result.Detection.snrDb || result.DetectionSeedGiven)
      return RefuseCommandLine(result, "--snr and --seed before the " + std::string(command.Name) +
                                           " command are the detection window's; the command's own go after its name");
    if (result.DetectionChannel.channelGiven || result.DetectionChannel.detailsGiven)
      return RefuseCommandLine(result,
                               "--channel, --target, --taps and --jitter are the detection window's; they do not go "
                               "with the " +
                                   std::string(command.Name) + " command");
    const std::vector<std::string>& arguments = chosen->arguments;
    if (arguments.size() > command.MaxArguments)
      return RefuseCommandLine(result, "unexpected argument " + QuotedForMessage(arguments[command.MaxArguments]));
    if (arguments.size() < command.MinArguments)
      return RefuseCommandLine(result, std::string(command.Name) + " needs " + std::string(command.Arguments));
    result.Command = &command;
    command.Conclude(result, arguments);
    return;
  }
  if (result.Action == TAction::ShowWindow && result.ExportDetailsGiven)
    return RefuseCommandLine(result, "--runs and --no-png go with --export");
  if (result.DetectionSeedGiven && !result.Detection.snrDb) return RefuseCommandLine(result, "--seed goes with --snr");
  if (result.DetectionChannel.detailsGiven && !result.DetectionChannel.channelGiven)
    return RefuseCommandLine(result, "--target, --taps and --jitter go with --channel");
  if (result.DetectionChannel.channelGiven && !result.Detection.snrDb)
    return RefuseCommandLine(result, "--channel goes with --snr");
  if (std::string wrong = CheckDetectionChannel(result.DetectionChannel); !wrong.empty())
    return RefuseCommandLine(result, wrong);
  if (result.DetectionChannel.channelGiven && !result.DetectionChannel.ideal)
    result.Detection.channel = result.DetectionChannel.settings;
  result.Detection.idealTarget = IdealTargetOf(result.DetectionChannel);
  result.Export.detection = result.Detection;
}

// The name column of the usage text, `width` wide (wider for a longer name, two spaces after it).
std::string Column(std::string text, std::size_t indent, std::size_t width) {
  text.resize(std::max<std::size_t>(text.size() + 2, width), ' ');
  return std::string(indent, ' ') + text;
}

std::string OptionLine(const TOptionSpec& option, std::size_t indent, std::size_t width) {
  std::string names(option.ShortName.empty() ? "    " : "");
  if (!option.ShortName.empty()) names.append(option.ShortName).append(", ");
  names.append(option.LongName);
  if (!option.ValueName.empty()) names.append(" ").append(option.ValueName);
  return Column(names, indent, width) + std::string(option.Summary) + "\n";
}

// A key too long for its column has its words on the next line, under the others'.
std::string KeyLine(const TWindowKey& key) {
  constexpr std::size_t kIndent = 2, kWidth = 24;
  if (key.Keys.size() + 2 > kWidth)
    return std::string(kIndent, ' ') + std::string(key.Keys) + "\n" + std::string(kIndent + kWidth, ' ') +
           std::string(key.Help) + "\n";
  return Column(std::string(key.Keys), kIndent, kWidth) + std::string(key.Help) + "\n";
}

std::string KeysText() {
  std::string text = "\nKeys in the window:\n";
  for (const TWindowKey& key : KeysOfWindow(TKeyWindow::Main)) text += KeyLine(key);
  text += "\nKeys in the detection window:\n";
  for (const TWindowKey& key : KeysOfWindow(TKeyWindow::Detection)) text += KeyLine(key);
  return text;
}

std::string CommandUsageLine(const TCommandSpec& command) {
  return std::string(kProgramName) + " " + std::string(command.Name) +
         (command.Arguments.empty() ? "" : " " + std::string(command.Arguments)) + " [OPTION]...\n";
}

// e2pr4sim ber --help: the command's usage line, what it does and its options.
std::string CommandUsageText(const TCommandSpec& command) {
  std::string summary(command.Summary);
  if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  std::string text = "Usage: " + CommandUsageLine(command) + summary + ".\n\nOptions:\n";
  for (const TOptionSpec& option : CommandOptions(command)) text += OptionLine(option, 2, 28);
  return text;
}

}  // namespace

std::span<const TCommandRegistration> KnownCommands() { return kCommands; }

std::span<const TOptionSpec> KnownOptions() {
  static const std::vector<TOptionSpec> options = [] {
    std::vector<TOptionSpec> all = ProgramOptions();
    for (const TCommandRegistration registration : kCommands)
      for (const TOptionSpec& option : registration().Options) all.push_back(option);
    return all;
  }();
  return options;
}

TCommandLine ParseCommandLine(std::span<const char* const> arguments) {
  TReader reader;
  BuildReader(reader);
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    reader.root.parse(reversed);
  } catch (const TReadingEnded&) {
    AnswerFirstUnread(reader);
    return reader.result;
  } catch (const CLI::ArgumentMismatch&) {
    if (!AnswerFirstUnread(reader)) RefuseMissingValue(reader, arguments);
    return reader.result;
  } catch (const CLI::ParseError& error) {
    if (!AnswerFirstUnread(reader))
      RefuseCommandLine(reader.result, "cannot read the command line (" + error.get_name() + ")");
    return reader.result;
  }
  if (!AnswerFirstUnread(reader)) Conclude(reader);
  return reader.result;
}

std::string UsageText(const TCommandSpec* command) {
  if (command) return CommandUsageText(*command);
  std::string text = "Usage: " + std::string(kProgramName) + " [OPTION]...\n";
  for (const TCommandRegistration registration : kCommands) text += "       " + CommandUsageLine(registration());
  text +=
      "Shows how random data bits pass through an E2PR4 partial-response read channel.\n"
      "Started without options, it opens its window; each press of the button is one run.\n\nOptions:\n";
  for (const TOptionSpec& option : ProgramOptions()) text += OptionLine(option, 2, 24);
  text += "\nThe export writes run-0001.png ... (the plot of each run), runs.csv and waveform.csv.\n\nCommands:\n";
  for (const TCommandRegistration registration : kCommands) {
    const TCommandSpec& command = registration();
    text += "  " + std::string(command.Name) + (command.Arguments.empty() ? "" : " " + std::string(command.Arguments)) +
            "\n      " + std::string(command.Summary) + "\n";
    for (const TOptionSpec& option : command.Options) text += OptionLine(option, 4, 28);
  }
  text += "\nA command's own help: " + std::string(kProgramName) + " COMMAND --help.\n";
  return text + KeysText();
}

std::string VersionText() {
  return std::string(kProgramName) + " " + E2PR4SIM_VERSION + "\n" +
         "Copyright (c) The E2PR4 Signal Simulator authors. MIT License: free to use, change and share; no warranty.\n";
}

int AnswerCommandLine(const TCommandLine& commandLine, std::ostream& out, std::ostream& err) {
  switch (commandLine.Action) {
    case TAction::ShowHelp: out << UsageText(commandLine.Command) << std::flush; return out ? 0 : 1;
    case TAction::ShowVersion: out << VersionText() << std::flush; return out ? 0 : 1;
    case TAction::Refuse: err << commandLine.Error << '\n' << std::flush; return kUsageExitStatus;
    default: break;
  }
  return 0;
}

int RunCommand(const TCommandLine& commandLine, const TCommandStreams& streams) {
  return commandLine.Command->Run(commandLine, streams);
}
