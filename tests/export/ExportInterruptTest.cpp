// An export stopped while it writes, as a user stops it (Ctrl+C, SIGTERM,
// a closed terminal) or as the system does (SIGKILL), and exports that share
// a folder: the folder keeps its old set whole and no leftovers stay.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/export/ExportInterrupt.h"
#include "app/export/ExportStage.h"
#include "tests/export/ProgramRun.h"
#include "tests/files/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// A set an earlier export left, and a file of the user's.
const std::vector<std::pair<std::string, std::string>> kOldSet = {{"runs.csv", "old runs\n"},
                                                                  {"waveform.csv", "old waveform\n"},
                                                                  {"run-0001.png", "old picture"},
                                                                  {"notes.txt", "mine\n"}};

void PutOldSet(const fs::path& folder) {
  for (const auto& [name, content] : kOldSet) Put(folder / name, content);
}

void ExpectOldSet(const fs::path& folder) {
  Names names;
  for (const auto& [name, content] : kOldSet) {
    names.insert(name);
    EXPECT_TRUE(Contents(folder / name) == content) << name << " is not the old one";
  }
  EXPECT_EQ(Listing(folder), names);
}

// The hidden folder an export writes into before it commits, if there is one.
std::optional<fs::path> StagingFolder(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".e2pr4sim-export-")) return entry.path();
  return std::nullopt;
}

// Waits until the running export has staged `file` with something in it:
// the export is then well under way, its files half written.
bool WaitForStaged(const fs::path& folder, const std::string& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ignored;
    if (const std::optional<fs::path> stage = StagingFolder(folder); stage && fs::file_size(*stage / file, ignored) > 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Waits until `folder` holds exactly `names`.
bool WaitForListing(const fs::path& folder, const Names& names) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Listing(folder) == names) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::vector<std::string> EndlessExport(const fs::path& folder, bool pictures) {
  std::vector<std::string> args{"--export", folder.string(), "--runs", "1000000"};
  if (!pictures) args.push_back("--no-png");
  return args;
}

// What shows an export well under way: pictures past the first, or a table's first megabyte.
std::string SignOfProgress(bool pictures) { return pictures ? "run-0000005.png" : "waveform.csv"; }

TEST(ExportInterrupt, EachStoppingSignalRemovesTheStagedFilesAndExitsWith128PlusItsNumber) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const bool pictures : {true, false}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (pictures ? ", with pictures" : ", --no-png"));
      ScratchFolder scratch;
      PutOldSet(scratch.path());
      RunningProgram program({.args = EndlessExport(scratch.path(), pictures)});
      ASSERT_TRUE(WaitForStaged(scratch.path(), SignOfProgress(pictures)));
      program.Signal(signal);
      const ProgramOutcome outcome = program.Wait();
      EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
      ExpectOldSet(scratch.path());
    }
  }
}

TEST(ExportInterrupt, AfterAKillTheNextExportRemovesTheStaleStagingFolder) {
  ScratchFolder scratch;
  PutOldSet(scratch.path());
  {
    RunningProgram killed({.args = EndlessExport(scratch.path(), true)});
    ASSERT_TRUE(WaitForStaged(scratch.path(), SignOfProgress(true)));
    killed.Signal(SIGKILL);
    EXPECT_EQ(killed.Wait().status, -SIGKILL);
  }
  ASSERT_TRUE(StagingFolder(scratch.path())) << "a killed export cannot clean up after itself";
  Put(scratch / ".runs.csv.a1b2c3", "a file of the user's that looks like a temporary");

  const ProgramOutcome next = RunProgram({.args = {"--export", scratch.path().string(), "--runs", "2", "--no-png"}});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(Listing(scratch.path()),
            (Names{".runs.csv.a1b2c3", "notes.txt", "run-0001.png", "runs.csv", "waveform.csv"}));
  EXPECT_EQ(Contents(scratch / "run-0001.png"), "old picture") << "--no-png leaves pictures alone";
}

TEST(ExportInterrupt, ALiveExportsStagedFilesAreNeverTakenForStaleOnes) {
  ScratchFolder scratch;
  RunningProgram longer({.args = EndlessExport(scratch.path(), false)});
  ASSERT_TRUE(WaitForStaged(scratch.path(), SignOfProgress(false)));
  const fs::path stage = *StagingFolder(scratch.path());
  // Both tables of a --no-png export are staged before the shorter export looks in.
  const Names staged{"runs.csv", "waveform.csv"};
  ASSERT_TRUE(WaitForListing(stage, staged)) << "the running export staged no tables";

  const ProgramOutcome shorter = RunProgram({.args = {"--export", scratch.path().string(), "--runs", "2"}});
  EXPECT_EQ(shorter.status, 0) << shorter.err;
  EXPECT_EQ(Listing(stage), staged) << "the running export's files are still there";

  longer.Signal(SIGTERM);
  EXPECT_EQ(longer.Wait().status, 128 + SIGTERM);
  EXPECT_EQ(Listing(scratch.path()), (Names{"run-0001.png", "run-0002.png", "runs.csv", "waveform.csv"}))
      << "the shorter export's set, and nothing of the stopped one";
}

TEST(ExportInterrupt, ExportsIntoOneFolderAtOnceEachCommitAWholeSet) {
  ScratchFolder scratch;
  // Different lengths, so that the tables show which export they came from.
  RunningProgram first({.args = {"--export", scratch.path().string(), "--runs", "300", "--no-png"}});
  RunningProgram second({.args = {"--export", scratch.path().string(), "--runs", "200", "--no-png"}});
  const ProgramOutcome firstOutcome = first.Wait(), secondOutcome = second.Wait();
  EXPECT_EQ(firstOutcome.status, 0) << firstOutcome.err;
  EXPECT_EQ(secondOutcome.status, 0) << secondOutcome.err;
  EXPECT_EQ(Listing(scratch.path()), (Names{"runs.csv", "waveform.csv"}));
  const std::string runs = Contents(scratch / "runs.csv"), waveform = Contents(scratch / "waveform.csv");
  const long runRows = std::count(runs.begin(), runs.end(), '\n') - 1;
  EXPECT_TRUE(runRows == 300 || runRows == 200) << runRows;
  EXPECT_EQ(std::count(waveform.begin(), waveform.end(), '\n') - 1, runRows * 600) << "both tables of one export";
}

// An export of one new table whose `signal` comes while the signals are held:
// released before the commit, or held through it (as the commit holds them).
// Ends the process; the status says which way the handler went.
[[noreturn]] void CommitWithSignal(const fs::path& folder, int signal, bool heldThroughCommit) {
  const InterruptCleanup cleanup;
  ExportStage stage(folder, 1);
  OutputFile table = stage.CreateTable(kRunsTableName);
  table.Write("new runs\n");
  table.Finish();
  {
    const SignalsHeld held;
    ::raise(signal);
    if (heldThroughCommit) stage.Commit();
  }
  stage.Commit();
  std::_Exit(99);  // not reached: the signal ended the export above
}

// A signal the commit held can no longer stop the export: the new set stands,
// so the program says so and exits 0, never 128 + n; before the commit it
// stops the export with the old set in place.
TEST(ExportInterruptDeathTest, ASignalThatComesDuringTheCommitIsTooLateAndSaysSo) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child commits into this test's folders
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
    SCOPED_TRACE(name);
    ScratchFolder during, before;
    PutOldSet(during.path());
    PutOldSet(before.path());
    EXPECT_EXIT(CommitWithSignal(during.path(), signal, true), testing::ExitedWithCode(0),
                "^e2pr4sim: " + name + " came too late to stop the export: its new files are in place\n$");
    EXPECT_EQ(Contents(during / "runs.csv"), "new runs\n");
    EXPECT_FALSE(StagingFolder(during.path())) << "the staging folder is gone";
    EXPECT_EXIT(CommitWithSignal(before.path(), signal, false), testing::ExitedWithCode(128 + signal), "^$");
    ExpectOldSet(before.path());
  }
}

}  // namespace
