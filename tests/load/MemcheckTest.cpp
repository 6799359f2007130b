// Two hundred runs under valgrind's memcheck, pressed through the button, then
// the window closed as a window manager closes it (WM_DELETE_WINDOW): no
// memory errors, and no lost block allocated on the way from our own code.
// Leaks wholly inside the system's libraries are suppressed by
// system-libraries.supp, each entry with its reason.

#include <fstream>
#include <sstream>

#include "tests/gui/ExpectedPicture.h"
#include "tests/harness/GuiTest.h"
#include "tests/load/MemcheckLog.h"
#include "tests/load/RunDriver.h"

using namespace guitest;

namespace {

constexpr const char* kCaption = "E2PR4 Signal Simulator";
constexpr int kRuns = 200;
constexpr int kErrorExitCode = 99;  // the program itself only ever returns 0
// Memcheck runs the program some fifty times slower: every wait is generous, and bounded.
constexpr Millis kMemcheckTimeout{180'000};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(UnderMemcheck, TwoHundredRunsAndCloseWithoutErrorsOrLeaksOfOurOwn) {
  XServer::Options options = serverOptionsForCurrentTest();
  options.timeout = kMemcheckTimeout;
  XServer server(options);
  const std::filesystem::path logPath = server.artifactsDir() / "memcheck.log";
  ChildProcess program = server.launch(VALGRIND_PATH, {
      "--tool=memcheck", "--leak-check=full",
      "--show-leak-kinds=definite,indirect,possible", "--errors-for-leak-kinds=definite,indirect,possible",
      "--error-exitcode=" + std::to_string(kErrorExitCode), "--num-callers=50", "--fullpath-after=",
      "--suppressions=" SYSTEM_LIBRARIES_SUPP, "--gen-suppressions=all", "--log-file=" + logPath.string(),
      E2PR4SIM_PATH});
  ClientWindow window = server.waitForWindow(kCaption);
  window.waitForPixel(expected::kPlotLeft, expected::kPlotTop + expected::kPlotHeight - 1, Rgb{0, 255, 0});

  load::RunDriver driver(server, window, program.pid(), kMemcheckTimeout);
  while (driver.runs() < kRuns) driver.Run(load::kPressesPerChunk);
  driver.Settle();

  window.close();  // no window manager: WM_DELETE_WINDOW straight to the program
  const int exitCode = program.waitForExit(kMemcheckTimeout);
  const load::MemcheckLog log = load::ParseMemcheckLog(ReadFile(logPath));

  EXPECT_EQ(exitCode, 0) << "see " << logPath;
  ASSERT_TRUE(log.errors.has_value()) << "memcheck wrote no ERROR SUMMARY to " << logPath;
  EXPECT_TRUE(log.leakCheckDone) << logPath;
  EXPECT_EQ(*log.errors, 0) << "see " << logPath;
  for (const load::LeakRecord& leak : load::OwnCodeLeaks(log, {PROJECT_SOURCE_DIR, E2PR4SIM_PATH}))
    ADD_FAILURE() << "a block lost on the way from our own code:\n" << load::Describe(leak);
}
