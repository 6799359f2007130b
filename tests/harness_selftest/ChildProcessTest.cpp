// Starting, waiting for and ending processes by pid.
#include <signal.h>

#include <cerrno>

#include "testkit/harness/GuiTest.h"

namespace guitest {
namespace {

ChildProcess startShell(const std::string& script, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  LaunchOptions launch;
  launch.program = "sh";
  launch.args = {"-c", script};
  launch.env = {{"HARNESS_PROBE", "from-the-test"}};
  launch.stdoutPath = dir / "out.txt";
  launch.stderrPath = dir / "err.txt";
  return ChildProcess::start(launch);
}

bool pidIsGone(pid_t pid) { return ::kill(pid, 0) == -1 && errno == ESRCH; }

TEST(ChildProcess, ReturnsTheExitCodeAndCapturesOutputAndEnvironment) {
  auto child = startShell("echo \"$HARNESS_PROBE\"; echo oops >&2; exit 3", artifactsDirForCurrentTest());
  EXPECT_EQ(child.waitForExit(), 3);
  EXPECT_EQ(child.readStdout(), "from-the-test\n");
  EXPECT_EQ(child.readStderr(), "oops\n");
  EXPECT_GT(child.peakRssKiB(), 0);
}

TEST(ChildProcess, ReportsTheSignalThatEndedIt) {
  auto child = startShell("kill -KILL $$", artifactsDirForCurrentTest());
  EXPECT_EQ(child.waitForExit(), -SIGKILL);
}

TEST(ChildProcess, BoundedWaitThrowsNamingTheProcessAndTerminateEndsIt) {
  auto child = startShell("exec sleep 30", artifactsDirForCurrentTest());
  try {
    child.waitForExit(Millis{50});
    FAIL() << "waitForExit returned while the child still ran";
  } catch (const HarnessError& error) {
    EXPECT_NE(std::string(error.what()).find("sh (pid " + std::to_string(child.pid()) + ") to exit"), std::string::npos)
        << error.what();
  }
  EXPECT_FALSE(child.exitCode());
  EXPECT_THROW(child.peakRssKiB(), HarnessError);
  EXPECT_EQ(child.terminate(), -SIGTERM);
  EXPECT_TRUE(pidIsGone(child.pid()));
}

TEST(ChildProcess, TerminateFallsBackToSigkill) {
  auto child = startShell("trap '' TERM; echo ready; while :; do sleep 0.01; done", artifactsDirForCurrentTest());
  // SIGTERM before the trap is in place would end the shell by itself.
  waitUntil("the shell to ignore SIGTERM", defaultTimeout(), [&] { return child.readStdout() == "ready\n"; });
  EXPECT_EQ(child.terminate(Millis{100}), -SIGKILL);
}

TEST(ChildProcess, DestructorEndsARunningChild) {
  pid_t pid = 0;
  {
    auto child = startShell("exec sleep 30", artifactsDirForCurrentTest());
    pid = child.pid();
  }
  EXPECT_TRUE(pidIsGone(pid));
}

TEST(ChildProcess, AMissingProgramIsReportedAtStart) {
  LaunchOptions launch;
  launch.program = "/nonexistent/program";
  EXPECT_THROW(ChildProcess::start(launch), HarnessError);
  launch.program = "no-such-program-on-path";
  EXPECT_THROW(ChildProcess::start(launch), HarnessError);
}

}  // namespace
}  // namespace guitest
