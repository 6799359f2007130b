// Two hundred runs under valgrind's memcheck, pressed through the button, then
// the window closed as a window manager closes it (WM_DELETE_WINDOW). Each
// question is decided in one place:
// - memory errors by memcheck itself: with --errors-for-leak-kinds=none no leak
//   counts as an error, so its exit code and "ERROR SUMMARY: 0 errors" say
//   that there was no invalid read, write, free or use of an undefined value;
// - leaks by reading its log (MemcheckLog): no block definitely or indirectly
//   lost whose allocation stack passes through our own code.
// Leaks of the system's libraries below our calls (fontconfig's, reached from
// our display set-up) are suppressed by system-libraries.supp, each entry with
// its reason, so that they are not taken for ours.

#include <fstream>
#include <sstream>

#include "testkit/ExpectedPicture.h"
#include "testkit/RunDriver.h"
#include "testkit/harness/GuiTest.h"
#include "tests/load/MemcheckLog.h"

using namespace guitest;

namespace {

constexpr int kRuns = 200;
constexpr int kErrorExitCode = 99;  // memcheck found memory errors; the program itself only ever returns 0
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
  ChildProcess program = server.launch(
      VALGRIND_PATH, {"--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite,indirect,possible",
                      "--errors-for-leak-kinds=none", "--error-exitcode=" + std::to_string(kErrorExitCode),
                      "--num-callers=50", "--fullpath-after=", "--suppressions=" SYSTEM_LIBRARIES_SUPP,
                      "--gen-suppressions=all", "--log-file=" + logPath.string(), E2PR4SIM_PATH});
  ClientWindow window = server.waitForWindow(expected::kCaption);
  expected::WaitForFirstFrame(window);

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
