#include "tests/harness/ChildProcess.h"

#include "tests/harness/HarnessError.h"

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

fs::path resolveProgram(const fs::path& program) {
    if (program.has_parent_path()) return program;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    throw HarnessError("program '" + program.string() + "' not found on PATH");
}

int openForChild(const fs::path& path, int flags) {
    const fs::path target = path.empty() ? fs::path("/dev/null") : path;
    const int fd = ::open(target.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) throw HarnessError("cannot open " + target.string() + ": " + std::strerror(errno));
    return fd;
}

std::vector<std::string> mergedEnvironment(const std::vector<std::pair<std::string, std::string>>& overrides) {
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
        if (passFd == 3) ::fcntl(3, F_SETFD, 0);
        else ::dup2(passFd, 3);
        firstToClose = 4;
    }
    // Keep only the exec-failure pipe open beyond the handed-over descriptors.
    if (reportFd > firstToClose) ::close_range(firstToClose, reportFd - 1, 0);
    ::close_range(reportFd + 1, ~0U, 0);
    ::execve(path, argv, envp);
    const int error = errno;
    [[maybe_unused]] auto written = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ChildProcess ChildProcess::start(const LaunchSpec& spec) {
    const fs::path path = resolveProgram(spec.program);
    std::vector<std::string> argStrings{spec.program.string()};
    argStrings.insert(argStrings.end(), spec.args.begin(), spec.args.end());
    std::vector<std::string> envStrings = mergedEnvironment(spec.env);
    const auto argv = pointersTo(argStrings);
    const auto envp = pointersTo(envStrings);

    const int inFd = openForChild(spec.stdinPath, O_RDONLY);
    const int outFd = openForChild(spec.stdoutPath, O_WRONLY | O_CREAT | O_TRUNC);
    const int errFd = openForChild(spec.stderrPath, O_WRONLY | O_CREAT | O_TRUNC);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) throw HarnessError(std::string("pipe2: ") + std::strerror(errno));
    // The child's side of the pipe must stay above the descriptors it rearranges.
    const int reportFd = ::fcntl(report[1], F_DUPFD_CLOEXEC, 10);
    ::close(report[1]);

    ChildProcess child;
    child.name_ = spec.program.filename().string();
    child.stdoutPath_ = spec.stdoutPath;
    child.stderrPath_ = spec.stderrPath;
    child.startTime_ = std::chrono::steady_clock::now();
    child.pid_ = ::fork();
    if (child.pid_ == 0) execChild(inFd, outFd, errFd, spec.passFd, reportFd, path.c_str(), argv.data(), envp.data());
    const int forkError = errno;
    ::close(inFd);
    ::close(outFd);
    ::close(errFd);
    ::close(reportFd);
    if (child.pid_ < 0) {
        ::close(report[0]);
        throw HarnessError(std::string("fork: ") + std::strerror(forkError));
    }
    int execError = 0;
    ssize_t got;
    do got = ::read(report[0], &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        child.reap(true);
        throw HarnessError("cannot execute " + path.string() + ": " + std::strerror(execError));
    }
    return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }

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

bool ChildProcess::reap(bool block) {
    if (exitCode_) return true;
    int status = 0;
    rusage usage{};
    pid_t done;
    do done = ::wait4(pid_, &status, block ? 0 : WNOHANG, &usage);
    while (done < 0 && errno == EINTR);
    if (done != pid_) return false;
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
    if (reap(false)) return *exitCode_;
    ::kill(pid_, SIGTERM);
    try {
        return waitForExit(grace);
    } catch (const HarnessError&) {
        ::kill(pid_, SIGKILL);
        reap(true);
        return *exitCode_;
    }
}

long ChildProcess::peakRssKiB() const {
    if (!exitCode_) throw HarnessError("peak memory of " + name_ + " asked while it still runs");
    return peakRssKiB_;
}

std::string ChildProcess::readStdout() const { return readFile(stdoutPath_); }
std::string ChildProcess::readStderr() const { return readFile(stderrPath_); }

}  // namespace guitest
