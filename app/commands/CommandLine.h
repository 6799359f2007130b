#pragma once
// The program's command line: which commands and options it knows, what they
// ask for, and the answers (usage, version, errors) it gives without opening a
// window. CLI11 reads the arguments; the tables in CommandLine.cpp say what
// there is to read.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/BerRequest.h"
#include "app/commands/ChannelOptions.h"
#include "app/export/Exporter.h"

struct DetectRequest {
  std::optional<std::string> file;  // none: standard input
  bool terminated = true;
};

// What the command line asks the program to do.
struct TCommandLine {
  enum class TAction { ShowWindow, ShowHelp, ShowVersion, Export, Detect, Ber, BerMerge, Refuse };
  TAction Action = TAction::ShowWindow;
  // For Export: the folder, the number of runs and whether pictures are wanted.
  ExportRequest Export;
  // --runs or --no-png was given (they only go with --export).
  bool ExportDetailsGiven = false;
  DetectRequest Detect;
  // --snr and --seed: the detection window at start, or detect.csv with --export.
  DetectionView Detection;
  bool DetectionSeedGiven = false;
  // --channel, --target, --taps and --jitter: the detection window's channel row at start.
  TDetectionChannelRequest DetectionChannel;
  BerRequest Ber;
  std::vector<std::string> MergeFiles;
  // For Refuse: the one line that says what was wrong.
  std::string Error;
};

// One known option. New options are new rows of the table in CommandLine.cpp.
struct TOptionSpec {
  std::string_view Command;    // the command it belongs to ("ber"), or empty for the program's own
  std::string_view LongName;   // "--help"
  std::string_view ShortName;  // "-h", or empty
  std::string_view ValueName;  // the value it takes ("DIR"), or empty for a switch
  std::string_view Summary;    // its line in the usage text
  void (*Apply)(TCommandLine& commandLine, std::string_view value);
};

std::span<const TOptionSpec> KnownOptions();

// Reads the arguments after the program name, left to right. The first
// request that ends the program (help, version, an error) decides.
TCommandLine ParseCommandLine(std::span<const char* const> arguments);

std::string UsageText();
std::string VersionText();

// Exit status of a refused command line, as most command-line tools use it.
constexpr int kUsageExitStatus = 2;

// Prints the answer for help, version and a refused line, and returns the exit status.
int AnswerCommandLine(const TCommandLine& commandLine, std::ostream& out, std::ostream& err);
