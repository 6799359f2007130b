/*
 * Starts the program under test as a child process and turns its output and wait status into a
 * ProgramOutcome. RunProgram does it in one blocking call, while RunningProgram forks in its
 * constructor so that a test can signal the child before Wait collects it. Both build argv before
 * the fork and share StartChild, which sets up signals, streams, environment and limits and then
 * execs. Output is read to its end before the child is reaped, since a child blocked on a full
 * pipe would never exit.
 */
#include "tests/export/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/files/ScratchFolder.h"

namespace {

// In the child, before exec: only async-signal-safe calls and plain data.
[[noreturn]] void StartChild(const ProgramRun& run, const std::vector<char*>& argv, int out, int err) {
  // The signals a test sends reach the program as they would from a shell,
  // whatever the test runner ignores or holds.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
  // A blocked signal mask survives exec just as ignored signals do, so it is emptied here too.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::dup2(out, STDOUT_FILENO);
  // A negative err means forkpty has already put standard error on the terminal.
  if (err >= 0) ::dup2(err, STDERR_FILENO);
  for (const auto& [name, value] : run.env) {
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
  }
  if (run.fileSizeLimit > 0) {
    // By default SIGXFSZ would kill the program at the limit. Ignored, which lasts through exec,
    // it lets the write fail with EFBIG, "File too large", much as a full disk fails a write.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{static_cast<rlim_t>(run.fileSizeLimit), static_cast<rlim_t>(run.fileSizeLimit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Reads both descriptors until both are at their end.
void Drain(int out, int err, ProgramOutcome& outcome) {
  // Both are polled together: reading one to its end first could leave the child stuck on the
  // other once that pipe is full.
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* targets[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        targets[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        // poll skips negative descriptors, so a finished stream is not counted twice.
        fds[i].fd = -1;  // end of output (a terminal reports EIO once its child has gone)
        --open;
      }
    }
  }
}

// The program's path and the arguments, as execv takes them (pointing into `words`).
std::vector<char*> Argv(const ProgramRun& run, std::vector<std::string>& words) {
  words = {E2PR4SIM_PATH};
  words.insert(words.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  // Pointers are taken only once `words` is complete, as growing it could move the strings. The
  // caller must keep it unchanged until the exec.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

// An exit with 2 gives 2 and a death by SIGKILL gives -9, so the two cannot be confused.
int Status(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -WTERMSIG(waitStatus); }

}  // namespace

ProgramOutcome RunProgram(const ProgramRun& run) {
  std::vector<std::string> words;
  const std::vector<char*> argv = Argv(run, words);

  int outPipe[2], errPipe[2] = {-1, -1};
  if (::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  int errRead = -1;
  pid_t pid;
  if (run.terminal) {
    pid = ::forkpty(&errRead, nullptr, nullptr, nullptr);  // the child's standard streams are the terminal
    if (pid == 0) StartChild(run, argv, outPipe[1], -1);
  } else {
    if (::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    errRead = errPipe[0];
    pid = ::fork();
    if (pid == 0) StartChild(run, argv, outPipe[1], errPipe[1]);
    ::close(errPipe[1]);
  }
  if (pid < 0) throw std::runtime_error("fork");
  ::close(outPipe[1]);
  ProgramOutcome outcome;
  // The parent has closed its own write ends by now; with one still open, the pipe would never
  // reach its end.
  Drain(outPipe[0], errRead, outcome);
  ::close(outPipe[0]);
  ::close(errRead);
  int status = 0;
  ::waitpid(pid, &status, 0);
  outcome.status = Status(status);
  return outcome;
}

RunningProgram::RunningProgram(const ProgramRun& run) {
  std::vector<std::string> words;
  const std::vector<char*> argv = Argv(run, words);
  int outPipe[2] = {-1, -1}, errPipe[2];
  // Without collectOut the read end stays -1, which Wait and the destructor take to mean that
  // there is no output to read or close.
  if (run.collectOut ? ::pipe2(outPipe, O_CLOEXEC) != 0 : (outPipe[1] = ::open("/dev/null", O_WRONLY | O_CLOEXEC)) < 0)
    throw std::runtime_error("pipe");
  if (::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ == 0) StartChild(run, argv, outPipe[1], errPipe[1]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  err_ = errPipe[0];
  out_ = outPipe[0];
  if (pid_ < 0) throw std::runtime_error("fork");
}

RunningProgram::~RunningProgram() {
  // Still positive only if Wait was not called, as when an assertion ends a test early; the child
  // is then killed and reaped.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (err_ >= 0) ::close(err_);
  if (out_ >= 0) ::close(out_);
}

// Call this before Wait, which sets pid_ to -1: kill takes that as every process it may signal.
void RunningProgram::Signal(int signal) const { ::kill(pid_, signal); }

ProgramOutcome RunningProgram::Wait() {
  ProgramOutcome outcome;
  if (out_ >= 0) {
    Drain(out_, err_, outcome);
  } else {
    char buffer[4096];
    for (ssize_t n; (n = ::read(err_, buffer, sizeof buffer)) > 0;)
      outcome.err.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // The child is reaped and its number may be reused, so the destructor must not kill it.
  pid_ = -1;
  outcome.status = Status(status);
  return outcome;
}

// Looks every 20 ms and gives up with false after 60 seconds, so a program that never writes the
// marker fails the test instead of hanging it.
bool WaitForTable(const std::filesystem::path& file, const std::string& marker) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(file) && Contents(file).find(marker) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// `args` is a copy, so a shared base list stays as it was.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  // "a,b," split at commas gives "a", "b" and "". Split at newlines, "a\nb\n" gives just "a" and
  // "b", since a newline ends a line; text after the last newline is left out.
  if (separator != '\n') parts.push_back(text.substr(start));
  return parts;
}
