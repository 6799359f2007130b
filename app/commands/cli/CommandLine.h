#pragma once
// The program's command line: which commands and options it knows, what they
// ask for, and the answers (usage, version, errors) it gives without opening a
// window. CLI11 reads the arguments through its public interface; the program's
// own options are in CommandLine.cpp, the export's in ExportCommand.cpp and each
// command's in its own file (app/commands/cli/CommandSpec.h).

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/cli/ChannelOptions.h"
#include "app/commands/cli/CommandSpec.h"
#include "app/commands/coding/CodingRequest.h"
#include "app/commands/equalizer/EqualizerCommand.h"
#include "app/commands/figures/BerPlotCommand.h"
#include "app/commands/figures/LlrCommand.h"
#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/DensityBerRequest.h"
#include "app/export/Exporter.h"

constexpr std::string_view kProgramName = "e2pr4sim";

struct DetectRequest {
  std::optional<std::string> file;  // none: standard input
  bool terminated = true;
  // --target, --channel, --taps, --jitter and --snr: what the samples are (none
  // given: the ideal E2PR4 channel's noisy samples). Read by the equalizer's readers.
  TEqualizerRequest channel = {};
  bool tapsGiven = false, jitterGiven = false, snrGiven = false;
  // --detector, as the user wrote it (empty: viterbi, or bcjr with --soft).
  std::string detector = {};
  bool soft = false;  // --soft: each data bit's LLR on a third line
};

// What the command line asks the program to do.
struct TCommandLine {
  enum class TAction {
    ShowWindow,
    ShowHelp,
    ShowVersion,
    Export,
    Detect,
    Ber,
    BerMerge,
    Equalizer,
    BerPlot,
    Llr,
    Targets,
    Code,
    Refuse
  };
  TAction Action = TAction::ShowWindow;
  // The command given: its help for ShowHelp (none: the program's), what runs for its action.
  const TCommandSpec* Command = nullptr;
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
  // ber over a recording channel (--channel lorentz:DS ...).
  TDensityBerRequest DensityBer;
  TEqualizerRequest Equalizer;
  TBerPlotRequest BerPlot;
  TLlrRequest Llr;
  std::vector<std::string> MergeFiles;
  // code: the code and its decoder.
  TCodingRequest Coding;
  // For Refuse: the one line that says what was wrong.
  std::string Error;
};

// The commands, in the order the usage text lists them.
std::span<const TCommandRegistration> KnownCommands();

// Every option: the program's, the export's, then each command's.
std::span<const TOptionSpec> KnownOptions();

// Reads the arguments after the program name, left to right. The first
// request that ends the program (help, version, an error) decides.
TCommandLine ParseCommandLine(std::span<const char* const> arguments);

// The program's usage text, or a command's alone.
std::string UsageText(const TCommandSpec* command = nullptr);
std::string VersionText();

// Exit status of a refused command line, as most command-line tools use it.
constexpr int kUsageExitStatus = 2;

// Prints the answer for help, version and a refused line, and returns the exit status.
int AnswerCommandLine(const TCommandLine& commandLine, std::ostream& out, std::ostream& err);

// Runs the command of a line whose action is a command's.
int RunCommand(const TCommandLine& commandLine, const TCommandStreams& streams);
