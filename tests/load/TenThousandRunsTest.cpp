// Ten thousand runs in one process, pressed through the button with real X
// input: every run shows up exactly once, and the program's peak resident
// memory stays where the first hundred runs left it.

#include <chrono>
#include <iostream>

#include "testkit/ProcessStatus.h"
#include "testkit/RunDriver.h"
#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiTest.h"

using namespace guitest;

namespace {

constexpr int kWarmUpRuns = 100, kTotalRuns = 10'000, kRunsPerBatch = 100;
constexpr long kAllowedPeakGrowthKiB = 1024;

}  // namespace

namespace load {
std::ostream& operator<<(std::ostream& out, const ResidentMemory& memory) {
  return out << "VmRSS " << memory.rssKiB << " KiB, VmHWM " << memory.peakKiB << " KiB";
}
}  // namespace load

TEST(UnderLoad, TenThousandRunsShowEveryRunOnceAndKeepPeakMemory) {
  const auto start = std::chrono::steady_clock::now();
  RunningProgram program(serverOptionsForCurrentTest(), E2PR4SIM_PATH);
  const pid_t pid = program.process.pid();

  // A batch of presses is sent in about half a second; a loaded machine may take many times that.
  load::RunDriver driver(program.server, program.window, pid, Millis{30'000});
  driver.Run(kWarmUpRuns);
  driver.Settle();
  const load::ResidentMemory afterWarmUp = load::ReadResidentMemory(pid);

  while (driver.runs() < kTotalRuns) driver.Run(kRunsPerBatch);  // each batch checked on the plot
  driver.Settle();                                               // and nothing more queued behind the last
  const load::ResidentMemory atEnd = load::ReadResidentMemory(pid);

  std::cout << "after run " << kWarmUpRuns << ": " << afterWarmUp << "\nafter run " << kTotalRuns << ": " << atEnd
            << "\n";
  RecordProperty("VmHWM_KiB_at_run_100", static_cast<int>(afterWarmUp.peakKiB));
  RecordProperty("VmHWM_KiB_at_run_10000", static_cast<int>(atEnd.peakKiB));
  RecordProperty("VmRSS_KiB_at_run_100", static_cast<int>(afterWarmUp.rssKiB));
  RecordProperty("VmRSS_KiB_at_run_10000", static_cast<int>(atEnd.rssKiB));
  EXPECT_LE(atEnd.peakKiB - afterWarmUp.peakKiB, kAllowedPeakGrowthKiB)
      << "peak resident memory grew from run " << kWarmUpRuns << " (" << afterWarmUp << ") to run " << kTotalRuns
      << " (" << atEnd << ")";

  program.window.close();
  EXPECT_EQ(program.process.waitForExit(), 0);
  std::cout << "wall time " << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
            << " s\n";
}
