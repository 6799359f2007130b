/*
 * Starts a program with fork and exec and follows it until its exit status has been collected. The
 * start prepares the path, argument and environment arrays and descriptors before the fork,
 * because the forked child may not allocate memory, and then waits on a pipe that tells whether
 * exec worked. Later calls learn of the child's end through reap, which stores the exit code and
 * peak memory once. A stored exit code also means that the pid must no longer be signalled, so
 * terminate, the destructor and move assignment depend on it.
 */
#include "testkit/harness/ChildProcess.h"

#include "testkit/harness/HarnessError.h"
#include "testkit/harness/UniqueFd.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace guitest {
namespace fs = std::filesystem;

namespace {

// The lookup happens in the parent because execve does not search PATH itself. A program with a
// directory part, such as ./tool, is returned unchanged; a bare name yields the first executable
// match.
fs::path resolveProgram(const fs::path& program) {
    if (program.has_parent_path()) return program;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry stands for the current directory, so /usr/bin::/bin looks there
        // second.
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    throw HarnessError("program '" + program.string() + "' not found on PATH");
}

// The descriptor is close-on-exec, but the copies that dup2 makes on 0, 1 and 2 do not inherit
// that flag and so survive the exec. The 0644 mode counts only when the flags contain O_CREAT.
UniqueFd openForChild(const fs::path& path, int flags) {
    const fs::path target = path.empty() ? fs::path("/dev/null") : path;
    UniqueFd fd(::open(target.c_str(), flags | O_CLOEXEC, 0644));
    if (!fd) throw HarnessError("cannot open " + target.string() + ": " + std::strerror(errno));
    return fd;
}

// The pipe through which a child reports a failed exec: both ends close-on-exec, the child's end moved
// above the descriptors the child rearranges (0, 1, 2 and the handed-over 3).
struct ExecReportPipe {
    UniqueFd parentEnd;
    UniqueFd childEnd;
};

ExecReportPipe openExecReportPipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw HarnessError(std::string("pipe2: ") + std::strerror(errno));
    ExecReportPipe pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
    // Takes the lowest free descriptor from 10 up, so the later dup2 calls onto 0 to 3 cannot
    // overwrite it.
    UniqueFd moved(::fcntl(pipe.childEnd.get(), F_DUPFD_CLOEXEC, 10));
    if (!moved) throw HarnessError(std::string("fcntl(F_DUPFD_CLOEXEC): ") + std::strerror(errno));
    pipe.childEnd = std::move(moved);
    return pipe;
}

// The map leaves one entry per name, with overrides winning: an inherited DISPLAY=:0 and an
// override of :7 give just DISPLAY=:7. Splitting at the first equals sign keeps later ones in the
// value.
std::vector<std::string> mergedEnvironment(const Environment& overrides) {
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto eq = text.find('=');
        if (eq != std::string::npos) env[text.substr(0, eq)] = text.substr(eq + 1);
    }
    for (const auto& [key, value] : overrides) env[key] = value;
    std::vector<std::string> flat;
    for (const auto& [key, value] : env) flat.push_back(key + "=" + value);
    return flat;
}

// Builds the null-terminated array that execve expects. The pointers lead into the given strings,
// which must stay alive and unchanged while the array is in use.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs in the forked child: only async-signal-safe calls until exec. Reports a failed exec's errno
// through `reportFd` (close-on-exec, so a successful exec closes it silently).
[[noreturn]] void execChild(int inFd, int outFd, int errFd, int passFd, int reportFd, const char* path,
                            char* const* argv, char* const* envp) {
    ::dup2(inFd, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    int firstToClose = 3;
    if (passFd >= 0) {
        // With source and target both 3, dup2 would do nothing and leave a close-on-exec flag in
        // place, so the flag is cleared directly.
        if (passFd == 3) ::fcntl(3, F_SETFD, 0);
        else ::dup2(passFd, 3);
        firstToClose = 4;
    }
    // Keep only the exec-failure pipe open beyond the handed-over descriptors.
    if (reportFd > firstToClose) ::close_range(firstToClose, reportFd - 1, 0);
    ::close_range(reportFd + 1, ~0U, 0);
    ::execve(path, argv, envp);
    // Saved first, since the write below may change errno.
    const int error = errno;
    [[maybe_unused]] auto written = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ChildProcess ChildProcess::start(const LaunchOptions& options) {
    const fs::path path = resolveProgram(options.program);
    // The child sees the program name as the caller gave it as its argv[0], not the path found on
    // PATH.
    std::vector<std::string> argStrings{options.program.string()};
    argStrings.insert(argStrings.end(), options.args.begin(), options.args.end());
    std::vector<std::string> envStrings = mergedEnvironment(options.env);
    const auto argv = pointersTo(argStrings);
    const auto envp = pointersTo(envStrings);

    UniqueFd inFd = openForChild(options.stdinPath, O_RDONLY);
    UniqueFd outFd = openForChild(options.stdoutPath, O_WRONLY | O_CREAT | O_TRUNC);
    UniqueFd errFd = openForChild(options.stderrPath, O_WRONLY | O_CREAT | O_TRUNC);
    ExecReportPipe report = openExecReportPipe();

    ChildProcess child;
    child.name_ = options.program.filename().string();
    child.stdoutPath_ = options.stdoutPath;
    child.stderrPath_ = options.stderrPath;
    child.startTime_ = std::chrono::steady_clock::now();
    child.pid_ = ::fork();
    if (child.pid_ == 0) {
        execChild(inFd.get(), outFd.get(), errFd.get(), options.passFd, report.childEnd.get(), path.c_str(),
                  argv.data(), envp.data());
    }
    if (child.pid_ < 0) throw HarnessError(std::string("fork: ") + std::strerror(errno));
    // Only the child keeps these now; the report pipe reads end-of-file once its exec succeeded.
    inFd.reset();
    outFd.reset();
    errFd.reset();
    // While the parent still held this write end, the read below would never see end-of-file after
    // a successful exec.
    report.childEnd.reset();
    int execError = 0;
    ssize_t got;
    do got = ::read(report.parentEnd.get(), &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    // Any bytes are the errno of a failed exec; zero bytes mean end-of-file, so the exec went
    // through.
    if (got > 0) {
        // The child is already on its way out through _exit, so a blocking reap is short. It
        // leaves no zombie and sets the exit code, which keeps the destructor from calling
        // terminate.
        child.reap(true);
        throw HarnessError("cannot execute " + path.string() + ": " + std::strerror(execError));
    }
    return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }

// A child still owned by the target is ended first, as its pid would otherwise be lost. The source
// is left with pid -1 and no exit code, so its destructor does nothing.
ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        if (pid_ > 0 && !exitCode_) terminate();
        pid_ = std::exchange(other.pid_, -1);
        name_ = std::move(other.name_);
        startTime_ = other.startTime_;
        exitCode_ = std::exchange(other.exitCode_, std::nullopt);
        peakRssKiB_ = other.peakRssKiB_;
        stdoutPath_ = std::move(other.stdoutPath_);
        stderrPath_ = std::move(other.stderrPath_);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exitCode_) terminate();
}

// Returns true once the child has ended, also on repeated calls, which answer from the stored code
// without waiting again. Without blocking, wait4 gives 0 for a running child, which differs from
// the pid and returns false.
bool ChildProcess::reap(bool block) {
    if (exitCode_) return true;
    int status = 0;
    rusage usage{};
    pid_t done;
    do done = ::wait4(pid_, &status, block ? 0 : WNOHANG, &usage);
    while (done < 0 && errno == EINTR);
    if (done != pid_) return false;
    // An exit with 3 is stored as 3, an end by SIGKILL (signal 9) as -9.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    peakRssKiB_ = usage.ru_maxrss;
    return true;
}

bool ChildProcess::running() { return !reap(false); }

int ChildProcess::waitForExit(std::optional<Millis> timeout) {
    waitUntil(name_ + " (pid " + std::to_string(pid_) + ") to exit", timeout.value_or(defaultTimeout()),
              [this] { return reap(false); });
    return *exitCode_;
}

int ChildProcess::terminate(Millis grace) {
    // Reaping first avoids signalling a pid that the system may have given to another process.
    if (reap(false)) return *exitCode_;
    ::kill(pid_, SIGTERM);
    try {
        return waitForExit(grace);
    } catch (const HarnessError&) {
        ::kill(pid_, SIGKILL);
        // SIGKILL cannot be caught or ignored, so this wait needs no time limit of its own.
        reap(true);
        return *exitCode_;
    }
}

long ChildProcess::peakRssKiB() const {
    if (!exitCode_) throw HarnessError("peak memory of " + name_ + " asked while it still runs");
    return peakRssKiB_;
}

// Reads the file afresh on each call, so a running child's output is what it has written so far.
// With no path set, the result is empty.
std::string ChildProcess::readStdout() const { return readFile(stdoutPath_); }
std::string ChildProcess::readStderr() const { return readFile(stderrPath_); }

}  // namespace guitest
