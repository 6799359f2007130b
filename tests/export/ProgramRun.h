#pragma once
// Runs the program to completion with given arguments and environment, and
// collects its exit status and what it printed; or starts it and lets the
// test signal it while it runs.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
  std::vector<std::string> args{};
  // Variables set (or, with an empty optional, removed) on top of this process's environment.
  std::vector<std::pair<std::string, std::optional<std::string>>> env{};
  // Largest size a file may grow to in the child (a full disk), 0 for none.
  long fileSizeLimit = 0;
  // Standard error a terminal instead of a pipe (standard output stays a pipe).
  bool terminal = false;
  // RunningProgram: standard output collected by Wait too, rather than thrown away.
  bool collectOut = false;
};

struct ProgramOutcome {
  int status = -1;  // the exit status, or -signal
  std::string out, err;
};

ProgramOutcome RunProgram(const ProgramRun& run);

// The arguments with more after them.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more);
// The text's parts between separators; split on '\n', a last line's ending leaves no empty part.
std::vector<std::string> Split(const std::string& text, char separator);

// Waits up to a minute until `file` holds `marker`: a running sweep then
// stands where the test wants it. False when it never does.
bool WaitForTable(const std::filesystem::path& file, const std::string& marker);

// The program started and running, its standard output thrown away (or
// collected, with collectOut) and its standard error collected by Wait. Ended with SIGKILL if never waited for.
class RunningProgram {
 public:
  explicit RunningProgram(const ProgramRun& run);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  void Signal(int signal) const;
  // Waits for the end: the exit status (or -signal), standard error and, when collected, standard output.
  ProgramOutcome Wait();

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  int out_ = -1;
};
