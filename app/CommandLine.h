#pragma once
// The program's command line: which options it knows, what they ask for, and
// the answers (usage, version, errors) it gives without opening a window.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "app/Exporter.h"

// What the command line asks the program to do.
struct TCommandLine {
  enum class TAction { ShowWindow, ShowHelp, ShowVersion, Export, Refuse };
  TAction Action = TAction::ShowWindow;
  // For Export: the folder, the number of runs and whether pictures are wanted.
  ExportRequest Export;
  // --runs or --no-png was given (they only go with --export).
  bool ExportDetailsGiven = false;
  // For Refuse: the one line that says what was wrong.
  std::string Error;
};

// One known option. New options are new rows of the table in CommandLine.cpp.
struct TOptionSpec {
  std::string_view LongName;   // "--help"
  std::string_view ShortName;  // "-h", or empty
  std::string_view ValueName;  // the value it takes ("DIR"), or empty for a switch
  std::string_view Summary;    // its line in the usage text
  void (*Apply)(TCommandLine& commandLine, std::string_view value);
};

std::span<const TOptionSpec> KnownOptions();

// Reads the arguments after the program name, left to right. The first
// request that ends the program (help, version, an error) stops the reading.
TCommandLine ParseCommandLine(std::span<const char* const> arguments);

std::string UsageText();
std::string VersionText();

// Exit status of a refused command line, as most command-line tools use it.
constexpr int kUsageExitStatus = 2;

// Prints the answer for any action but ShowWindow and returns the exit status.
int AnswerCommandLine(const TCommandLine& commandLine, std::ostream& out, std::ostream& err);
