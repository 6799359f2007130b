/*
 * Reads the export's options into the request, then runs the export and reports on it. Each option
 * handler fills its part of the request, and those that can meet a bad value turn the line into a
 * refusal instead. RunExport hands the exporter a callback that drives the progress line, and
 * turns an exception into one error line and exit status 1.
 */
#include "app/commands/cli/ExportCommand.h"

#include <array>
#include <charconv>
#include <chrono>
#include <exception>
#include <ostream>

#include "app/commands/cli/CommandLine.h"
#include "app/export/ExportInterrupt.h"
#include "messages/MessageText.h"

namespace {

void AskForExport(TCommandLine& commandLine, std::string_view folder) {
  if (folder.empty()) return RefuseCommandLine(commandLine, "--export needs a folder name");
  commandLine.Action = TCommandLine::TAction::Export;
  commandLine.Export.folder = std::string(folder);
}

// A refused count leaves both the run count and ExportDetailsGiven as they were.
void SetExportRuns(TCommandLine& commandLine, std::string_view count) {
  const std::optional<long> runs = ParseRunCount(count);
  if (!runs) return RefuseCommandLine(commandLine, RunCountError(count));
  commandLine.Export.runs = *runs;
  commandLine.ExportDetailsGiven = true;
}

void LeaveOutPictures(TCommandLine& commandLine, std::string_view) {
  commandLine.Export.pictures = false;
  commandLine.ExportDetailsGiven = true;
}

constexpr std::array kExportOptions{
    TOptionSpec{"--export", "", "DIR", "write the first runs into DIR without a window and exit", AskForExport},
    TOptionSpec{"--runs", "", "N", "with --export: the number of runs, 1 to 1000000 (default 1)", SetExportRuns},
    TOptionSpec{"--no-png", "", "", "with --export: write runs.csv and waveform.csv only", LeaveOutPictures},
};

using Clock = std::chrono::steady_clock;

// "Exporting run k of N", rewritten in place at most ten times a second, and
// only once the export has run for a second: a short one prints nothing. The
// last run is always shown, so a finished line reads "N of N".
class ProgressLine {
 public:
  ProgressLine(std::ostream& out, long total, bool enabled) : out_(out), total_(total), enabled_(enabled) {}
  // Ends the line only if one was begun, so a short export leaves no blank line behind.
  ~ProgressLine() {
    if (shown_) out_ << '\n' << std::flush;
  }
  void Update(long done) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    const bool last = done == total_;
    // The one-second wait holds for the last run too, the 100 ms gap does not: an export done
    // after 0.9 s prints nothing, while a last run 20 ms after the previous update is still shown.
    if (now - start_ < std::chrono::seconds(1) || (shown_ && !last && now - last_ < std::chrono::milliseconds(100)))
      return;
    out_ << "\rExporting run " << done << " of " << total_ << std::flush;
    shown_ = true;
    last_ = now;
  }

 private:
  std::ostream& out_;
  long total_;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now(), last_{};
};

}  // namespace

std::optional<long> ParseRunCount(std::string_view text) {
  long value = 0;
  const char* end = text.data() + text.size();
  // The empty check must come first, since front() needs a character. The digit check is needed
  // because from_chars would accept a leading minus sign.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Trailing text such as "12x" leaves stop short of end, and a number too large for a long sets
  // error.
  if (error != std::errc() || stop != end || value < 1 || value > kMaxExportRuns) return std::nullopt;
  return value;
}

std::string RunCountError(std::string_view text) {
  return "--runs needs a number from 1 to " + std::to_string(kMaxExportRuns) + ", not " + QuotedForMessage(text);
}

int RunExport(const ExportRequest& request, std::ostream& err, bool errIsTerminal) {
  const InterruptCleanup cleanup;
  try {
    // Lives inside the try block, so unwinding ends its line before the handler below writes the
    // error.
    ProgressLine progress(err, request.runs, errIsTerminal);
    ExportRuns(request, [&](long done) { progress.Update(done); });
  } catch (const std::exception& e) {
    err << "e2pr4sim: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}

std::span<const TOptionSpec> ExportOptions() { return kExportOptions; }
