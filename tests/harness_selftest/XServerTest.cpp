// The private X server: started on a display of its own, ended with everything it started.
#include <signal.h>

#include <cerrno>

#include "testkit/harness/GuiTest.h"

namespace guitest {
namespace {

bool pidIsGone(pid_t pid) { return ::kill(pid, 0) == -1 && errno == ESRCH; }

TEST(XServer, StartsAScreenAndEndsEveryProcessItStarted) {
  pid_t xvfb = 0;
  pid_t openbox = 0;
  {
    XServer server(serverOptionsForCurrentTest(/*windowManager=*/true));
    xvfb = server.serverPid();
    openbox = server.windowManagerPid().value();
    EXPECT_EQ(server.screenWidth(), 1280);
    EXPECT_EQ(server.screenHeight(), 1024);
    EXPECT_EQ(server.screenDepth(), 24);
    EXPECT_FALSE(pidIsGone(xvfb));
    EXPECT_FALSE(pidIsGone(openbox));
  }
  EXPECT_TRUE(pidIsGone(xvfb));
  EXPECT_TRUE(pidIsGone(openbox));
}

TEST(XServer, TwoServersAtOnceGetTheirOwnDisplays) {
  XServer first(serverOptionsForCurrentTest());
  XServer second(serverOptionsForCurrentTest());
  EXPECT_NE(first.displayName(), second.displayName());
  EXPECT_EQ(second.runTool({"xdpyinfo"}).exitCode, 0);
  // Each keeps its own logs: the second's Xvfb log does not overwrite the first's.
  EXPECT_NE(second.artifactsDir(), first.artifactsDir());
  EXPECT_EQ(second.artifactsDir().parent_path(), artifactsDirForCurrentTest());
  EXPECT_TRUE(std::filesystem::exists(first.artifactsDir() / "xvfb.log"));
  EXPECT_TRUE(std::filesystem::exists(second.artifactsDir() / "xvfb.log"));
}

TEST(XServer, WaitingForAMissingWindowIsBoundedAndSaysWhatItWaitedFor) {
  XServer server(serverOptionsForCurrentTest());
  try {
    server.waitForWindow("No Such Caption", Millis{100});
    FAIL() << "a window that does not exist was found";
  } catch (const HarnessError& error) {
    EXPECT_NE(std::string(error.what()).find("\"No Such Caption\""), std::string::npos) << error.what();
  }
}

TEST(XServer, AFailingToolReportsItsOwnMessage) {
  XServer server(serverOptionsForCurrentTest());
  try {
    server.runTool({"xdotool", "getwindowname", "12345"});
    FAIL() << "xdotool succeeded on a window that does not exist";
  } catch (const HarnessError& error) {
    EXPECT_NE(std::string(error.what()).find("xdotool getwindowname 12345"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace guitest
