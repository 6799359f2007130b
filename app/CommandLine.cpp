/*
 * Turns the argument list into one TCommandLine and prints the answers that need no window.
 * ParseCommandLine walks the arguments and hands each option to ReadOption, which finds its row in
 * kOptions and calls that row's Apply function; these functions record the request in the
 * TCommandLine they are given. Errors take the same path: Refuse stores a message and sets the
 * action, which ends the reading. AnswerCommandLine later turns the action into output and an exit
 * status, while UsageText is built from the same table, so an option's parsing and its help stay
 * together.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>

#include "app/ExportCommand.h"
#include "app/ProgramVersion.h"

namespace {

constexpr std::string_view kProgramName = "e2pr4sim";

void AskForHelp(TCommandLine& commandLine, std::string_view) { commandLine.Action = TCommandLine::TAction::ShowHelp; }

void AskForVersion(TCommandLine& commandLine, std::string_view) {
  commandLine.Action = TCommandLine::TAction::ShowVersion;
}

// Declared ahead of its definition because the option functions below call it, and its definition
// follows the table that refers to them.
void Refuse(TCommandLine& commandLine, const std::string& what);

void AskForExport(TCommandLine& commandLine, std::string_view folder) {
  // Reached by "--export=" or by an empty argument after --export; both count as a value given, so
  // ReadOption lets them through.
  if (folder.empty()) return Refuse(commandLine, "--export needs a folder name");
  commandLine.Action = TCommandLine::TAction::Export;
  commandLine.Export.folder = std::string(folder);
}

// Leaves the action alone, so --runs may stand before or after --export. ExportDetailsGiven lets
// ParseCommandLine notice at the end that --export never came.
void SetExportRuns(TCommandLine& commandLine, std::string_view count) {
  const std::optional<long> runs = ParseRunCount(count);
  if (!runs) return Refuse(commandLine, RunCountError(count));
  commandLine.Export.runs = *runs;
  commandLine.ExportDetailsGiven = true;
}

void LeaveOutPictures(TCommandLine& commandLine, std::string_view) {
  commandLine.Export.pictures = false;
  commandLine.ExportDetailsGiven = true;
}

// The order of the rows is the order in the usage text. An empty value name marks a switch, and
// ReadOption relies on that to decide whether the next argument belongs to the option.
const std::array kOptions{
    TOptionSpec{"--help", "-h", "", "show this help and exit", AskForHelp},
    TOptionSpec{"--version", "", "", "show the version and licence and exit", AskForVersion},
    TOptionSpec{"--export", "", "DIR", "write the first runs into DIR without a window and exit", AskForExport},
    TOptionSpec{"--runs", "", "N", "with --export: the number of runs, 1 to 1000000 (default 1)", SetExportRuns},
    TOptionSpec{"--no-png", "", "", "with --export: write runs.csv and waveform.csv only", LeaveOutPictures},
};

// Export is not among these: its details may still follow, and a later error or --help replaces
// it.
bool EndsReading(const TCommandLine& commandLine) {
  return commandLine.Action == TCommandLine::TAction::ShowHelp ||
         commandLine.Action == TCommandLine::TAction::ShowVersion ||
         commandLine.Action == TCommandLine::TAction::Refuse;
}

// Overwrites whatever action was set before, so "--export out --bogus" exports nothing.
void Refuse(TCommandLine& commandLine, const std::string& what) {
  commandLine.Action = TCommandLine::TAction::Refuse;
  commandLine.Error = std::string(kProgramName) + ": " + what + "; try '" + std::string(kProgramName) + " --help'";
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text);
  quoted.push_back('\'');
  return quoted;
}

const TOptionSpec* FindOption(std::string_view name) {
  for (const TOptionSpec& option : kOptions)
    if (name == option.LongName || (!option.ShortName.empty() && name == option.ShortName)) return &option;
  return nullptr;
}

// A lone "-" is not an option, so it is refused as an unexpected argument.
bool LooksLikeOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

// Reads one option at arguments[index] (its value may be the next argument or
// follow '=' in the same one) and returns the index of the next unread argument.
std::size_t ReadOption(TCommandLine& commandLine, std::span<const char* const> arguments, std::size_t index) {
  std::string_view argument = arguments[index];
  std::string_view name = argument;
  std::optional<std::string_view> attached;
  // Only long options are split at '='. "--runs=5" becomes "--runs" with the value "5", while
  // "-h=5" is looked up whole and is unknown. The first '=' counts, so "--export=a=b" names the
  // folder "a=b".
  if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
    name = argument.substr(0, equals);
    attached = argument.substr(equals + 1);
  }
  const TOptionSpec* option = FindOption(name);
  if (!option) {
    Refuse(commandLine, "unknown option " + Quoted(name));
    return index + 1;
  }
  if (option->ValueName.empty()) {
    // attached is set even for an empty value, so "--no-png=" is refused as well.
    if (attached) Refuse(commandLine, "option " + Quoted(name) + " takes no value");
    else option->Apply(commandLine, {});
    return index + 1;
  }
  if (attached) {
    option->Apply(commandLine, *attached);
    return index + 1;
  }
  if (index + 1 >= arguments.size()) {
    Refuse(commandLine, "option " + Quoted(name) + " needs a value (" + std::string(option->ValueName) + ")");
    return index + 1;
  }
  // The next argument is taken as the value whatever it looks like: "--export --help" names a
  // folder "--help". Both arguments are then consumed, hence index + 2.
  option->Apply(commandLine, arguments[index + 1]);
  return index + 2;
}

}  // namespace

std::span<const TOptionSpec> KnownOptions() { return kOptions; }

TCommandLine ParseCommandLine(std::span<const char* const> arguments) {
  TCommandLine commandLine;
  bool optionsEnded = false;
  std::size_t index = 0;
  // A refused plain argument does not advance index; the loop ends there because EndsReading sees
  // the new action.
  while (index < arguments.size() && !EndsReading(commandLine)) {
    const std::string_view argument = arguments[index];
    // After the first "--" nothing is read as an option any more, so a second "--" is refused as a
    // plain argument.
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      ++index;
    } else if (!optionsEnded && LooksLikeOption(argument)) {
      index = ReadOption(commandLine, arguments, index);
    } else {
      // The program takes no file names or other plain arguments.
      Refuse(commandLine, "unexpected argument " + Quoted(argument));
    }
  }
  // Checked only after all arguments are read, since --export may come last. A help, version or
  // error action keeps its own answer: "--runs 5 --help" shows the help.
  if (commandLine.Action == TCommandLine::TAction::ShowWindow && commandLine.ExportDetailsGiven)
    Refuse(commandLine, "--runs and --no-png go with --export");
  return commandLine;
}

std::string UsageText() {
  std::string text = "Usage: " + std::string(kProgramName) +
                     " [OPTION]...\n"
                     "Shows how random data bits pass through an E2PR4 partial-response read channel.\n"
                     "Started without options, it opens its window; each press of the button is one run.\n\nOptions:\n";
  for (const TOptionSpec& option : kOptions) {
    // Four spaces stand in for a missing "-h, ", so the long names line up.
    std::string names(option.ShortName.empty() ? "    " : "");
    if (!option.ShortName.empty()) names.append(option.ShortName).append(", ");
    names.append(option.LongName);
    if (!option.ValueName.empty()) names.append(" ").append(option.ValueName);
    // Pads the names to 24 characters, or two past a longer one, so the summary is never glued to
    // them. "    --export DIR" has 16 characters and gets 8 spaces.
    names.resize(std::max<std::size_t>(names.size() + 2, 24), ' ');
    text += "  " + names + std::string(option.Summary) + "\n";
  }
  text +=
      "\nThe export writes run-0001.png ... (the plot of each run), runs.csv and waveform.csv.\n"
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

// The flush comes before the stream is tested, so a failed write, such as to a full disk, gives
// status 1 instead of passing unnoticed. ShowWindow and Export print nothing here and give 0.
int AnswerCommandLine(const TCommandLine& commandLine, std::ostream& out, std::ostream& err) {
  switch (commandLine.Action) {
    case TCommandLine::TAction::ShowHelp: out << UsageText() << std::flush; return out ? 0 : 1;
    case TCommandLine::TAction::ShowVersion: out << VersionText() << std::flush; return out ? 0 : 1;
    case TCommandLine::TAction::Refuse: err << commandLine.Error << '\n' << std::flush; return kUsageExitStatus;
    case TCommandLine::TAction::ShowWindow:
    case TCommandLine::TAction::Export: break;
  }
  return 0;
}
