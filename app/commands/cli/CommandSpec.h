#pragma once
// What a command of the command line is made of: its name and arguments, its
// options, how it takes the whole line into its request, and how it runs.
// Each command keeps these in its own file (DetectCommand.cpp, BerOptions.cpp,
// BerMergeCommand.cpp) behind a function of the one signature
// TCommandRegistration; CommandLine.cpp lists those functions. A command whose
// request is of a new kind keeps it in a field of TCommandLine of its own, and
// names its action there too.

#include <cstddef>
#include <cstdio>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TCommandLine;

// One known option: a row of its command's table.
struct TOptionSpec {
  std::string_view LongName;   // "--help"
  std::string_view ShortName;  // "-h", or empty
  std::string_view ValueName;  // the value it takes ("DIR"), or empty for a switch
  std::string_view Summary;    // its line in the usage text
  // Takes the value into the request, or refuses it (RefuseCommandLine).
  void (*Apply)(TCommandLine& commandLine, std::string_view value);
};

// Where a command reads and writes.
struct TCommandStreams {
  std::FILE* in;
  std::ostream& out;
  std::ostream& err;
  bool errIsTerminal;
};

struct TCommandSpec {
  std::string_view Name;       // "ber-merge"
  std::string_view Arguments;  // what it takes besides options ("FILE.csv..."), or empty
  std::string_view Summary;    // its line in the usage text
  std::size_t MinArguments, MaxArguments;
  std::span<const TOptionSpec> Options;  // its own; -h and --help come with every command
  // Takes the arguments (their number already checked) into the request and
  // sets the action, or refuses what only the whole line can tell.
  void (*Conclude)(TCommandLine& commandLine, const std::vector<std::string>& arguments);
  // Runs the request; returns the exit status.
  int (*Run)(const TCommandLine& commandLine, const TCommandStreams& streams);
};

// How a command makes itself known: BerCommandSpec, DetectCommandSpec, ...
using TCommandRegistration = const TCommandSpec& (*)();

// Refuses the line with one message, which points at --help.
void RefuseCommandLine(TCommandLine& commandLine, const std::string& what);

// Refuses with the message of a value reader, when it has one.
void RefuseIfWrong(TCommandLine& commandLine, const std::string& error);
