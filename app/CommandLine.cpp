#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>

#include "app/ProgramVersion.h"

namespace {

constexpr std::string_view kProgramName = "e2pr4sim";

void AskForHelp(TCommandLine& commandLine, std::string_view) {
  commandLine.Action = TCommandLine::TAction::ShowHelp;
}

void AskForVersion(TCommandLine& commandLine, std::string_view) {
  commandLine.Action = TCommandLine::TAction::ShowVersion;
}

const std::array kOptions{
    TOptionSpec{"--help", "-h", "", "show this help and exit", AskForHelp},
    TOptionSpec{"--version", "", "", "show the version and licence and exit", AskForVersion},
};

bool EndsReading(const TCommandLine& commandLine) {
  return commandLine.Action == TCommandLine::TAction::ShowHelp ||
         commandLine.Action == TCommandLine::TAction::ShowVersion ||
         commandLine.Action == TCommandLine::TAction::Refuse;
}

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

bool LooksLikeOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

// Reads one option at arguments[index] (its value may be the next argument or
// follow '=' in the same one) and returns the index of the next unread argument.
std::size_t ReadOption(TCommandLine& commandLine, std::span<const char* const> arguments, std::size_t index) {
  std::string_view argument = arguments[index];
  std::string_view name = argument;
  std::optional<std::string_view> attached;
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
  option->Apply(commandLine, arguments[index + 1]);
  return index + 2;
}

}  // namespace

std::span<const TOptionSpec> KnownOptions() { return kOptions; }

TCommandLine ParseCommandLine(std::span<const char* const> arguments) {
  TCommandLine commandLine;
  bool optionsEnded = false;
  std::size_t index = 0;
  while (index < arguments.size() && !EndsReading(commandLine)) {
    const std::string_view argument = arguments[index];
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
  return commandLine;
}

std::string UsageText() {
  std::string text = "Usage: " + std::string(kProgramName) + " [OPTION]...\n"
                     "Shows how random data bits pass through an E2PR4 partial-response read channel.\n"
                     "Started without options, it opens its window; each press of the button is one run.\n\nOptions:\n";
  for (const TOptionSpec& option : kOptions) {
    std::string names(option.ShortName.empty() ? "    " : "");
    if (!option.ShortName.empty()) names.append(option.ShortName).append(", ");
    names.append(option.LongName);
    if (!option.ValueName.empty()) names.append(" ").append(option.ValueName);
    names.resize(std::max<std::size_t>(names.size() + 2, 24), ' ');
    text += "  " + names + std::string(option.Summary) + "\n";
  }
  return text;
}

std::string VersionText() {
  return std::string(kProgramName) + " " + E2PR4SIM_VERSION + "\n" +
         "Copyright (c) The E2PR4 Signal Simulator authors. MIT License: free to use, change and share; no warranty.\n";
}

int AnswerCommandLine(const TCommandLine& commandLine, std::ostream& out, std::ostream& err) {
  switch (commandLine.Action) {
    case TCommandLine::TAction::ShowHelp:
      out << UsageText() << std::flush;
      return out ? 0 : 1;
    case TCommandLine::TAction::ShowVersion:
      out << VersionText() << std::flush;
      return out ? 0 : 1;
    case TCommandLine::TAction::Refuse:
      err << commandLine.Error << '\n' << std::flush;
      return kUsageExitStatus;
    case TCommandLine::TAction::ShowWindow:
      break;
  }
  return 0;
}
