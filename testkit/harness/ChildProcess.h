#pragma once
// A process started by a test (the program under test, Xvfb, openbox, a tool), owned by its pid:
// the destructor ends it if it still runs (SIGTERM, then SIGKILL after a bounded wait) and reaps it.
#include "testkit/harness/Wait.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace guitest {

// Variables to set or override in the inherited environment.
using Environment = std::vector<std::pair<std::string, std::string>>;

// What to start and how: its arguments, environment and standard streams.
struct LaunchOptions {
    std::filesystem::path program;  // a path, or a bare name looked up on PATH
    std::vector<std::string> args;
    Environment env;
    std::filesystem::path stdoutPath;  // empty: /dev/null
    std::filesystem::path stderrPath;  // empty: /dev/null
    std::filesystem::path stdinPath;   // empty: /dev/null
    int passFd = -1;                   // handed to the child as its fd 3 (e.g. Xvfb -displayfd 3)
};

class ChildProcess {
public:
    // Forks and execs; throws HarnessError if the program cannot be executed.
    static ChildProcess start(const LaunchOptions& options);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    const std::string& name() const { return name_; }
    // The moment just before fork: start-up times are measured from here.
    std::chrono::steady_clock::time_point startTime() const { return startTime_; }

    // Reaps the child if it has ended; true while it runs.
    bool running();
    // Waits for the child to end and returns its exit code, or -N if signal N ended it.
    // Throws HarnessError if it still runs after the timeout (the child is left running).
    int waitForExit(std::optional<Millis> timeout = std::nullopt);
    // Ends the child if it runs: SIGTERM, then SIGKILL once `grace` has passed. Returns as waitForExit.
    int terminate(Millis grace = Millis{2000});

    std::optional<int> exitCode() const { return exitCode_; }
    // Peak resident set size of the finished child (wait4's ru_maxrss), in KiB. Throws while it runs.
    long peakRssKiB() const;

    const std::filesystem::path& stdoutPath() const { return stdoutPath_; }
    const std::filesystem::path& stderrPath() const { return stderrPath_; }
    std::string readStdout() const;
    std::string readStderr() const;

private:
    ChildProcess() = default;
    bool reap(bool block);

    pid_t pid_ = -1;
    std::string name_;
    std::chrono::steady_clock::time_point startTime_{};
    std::optional<int> exitCode_;
    long peakRssKiB_ = 0;
    std::filesystem::path stdoutPath_;
    std::filesystem::path stderrPath_;
};

}  // namespace guitest
