// e2pr4sim --export DIR [--runs N] [--no-png], started as a user starts it.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/export/ProgramRun.h"
#include "tests/files/ScratchFolder.h"

namespace {

using Names = std::set<std::string>;

// Exactly one line: text ending in its only newline.
bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

// Every case shares one scratch folder, so a folder made by one of them would also show in the
// listings of the cases after it.
TEST(ExportCommand, RefusedCommandLinesSayWhyInOneLineExitWithTwoAndMakeNothing) {
  ScratchFolder scratch;
  const std::string dir = (scratch / "out").string();
  // Missing values, text, zero, a negative number, stray characters before and after the digits, a
  // fraction, an unknown option, a stray argument, and options without --export. 1000001 is one
  // past a count that the interrupt tests do start an export with, and the long row of nines does
  // not fit a 64-bit integer.
  const std::vector<std::vector<std::string>> refused = {
      {"--export"},
      {"--export="},
      {"--export", dir, "--runs"},
      {"--export", dir, "--runs", "abc"},
      {"--export", dir, "--runs", "0"},
      {"--export", dir, "--runs", "-3"},
      {"--export", dir, "--runs", "1000001"},
      {"--export", dir, "--runs", "99999999999999999999"},
      {"--export", dir, "--runs", "12x"},
      {"--export", dir, "--runs", " 5"},
      {"--export", dir, "--runs=2.5"},
      {"--export", dir, "--colour"},
      {"--export", dir, "stray"},
      {"--runs", "3"},
      {"--no-png"},
  };
  for (const std::vector<std::string>& args : refused) {
    std::string shown;
    for (const std::string& arg : args) shown += " " + arg;
    const ProgramOutcome outcome = RunProgram({.args = args, .env = {{"DISPLAY", std::nullopt}}});
    EXPECT_EQ(outcome.status, 2) << shown;
    EXPECT_TRUE(OneLine(outcome.err)) << shown << ": \"" << outcome.err << "\"";
    EXPECT_EQ(outcome.out, "") << shown;
    // Not even an empty output folder may be left behind by a refused command line.
    EXPECT_TRUE(Listing(scratch.path()).empty()) << shown;
  }
}

TEST(ExportCommand, WritesWithoutADisplayAndOpensNoConnection) {
  // Unset, and set to a display that does not exist: either would fail a connection.
  for (const std::optional<std::string>& display :
       {std::optional<std::string>{}, std::optional<std::string>{":4711"}}) {
    ScratchFolder scratch;
    const ProgramOutcome outcome =
        RunProgram({.args = {"--export", (scratch / "out").string(), "--runs=2"}, .env = {{"DISPLAY", display}}});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(Listing(scratch / "out"), (Names{"run-0001.png", "run-0002.png", "runs.csv", "waveform.csv"}));
  }
}

// Here --export comes last and names a folder that already exists. Three runs give four newlines
// in runs.csv: one for the header and one for each run.
TEST(ExportCommand, NoPngWritesTheTablesOnly) {
  ScratchFolder scratch;
  const ProgramOutcome outcome = RunProgram({.args = {"--no-png", "--runs", "3", "--export", scratch.path().string()}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(Listing(scratch.path()), (Names{"runs.csv", "waveform.csv"}));
  const std::string runs = Contents(scratch / "runs.csv");
  EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 4);
}

TEST(ExportCommand, FoldersItCannotUseAreOneLineAndStatusOne) {
  ScratchFolder scratch;
  Put(scratch / "file", "in the way\n");
  ReadOnlyFolder readOnly(scratch.path());
  // A user whom permissions do not bind, such as root, could write into the folder anyway, so the
  // third case below needs one that really refuses writes.
  ASSERT_TRUE(readOnly.usable()) << "cannot make a folder read-only here";
  // A path below a plain file, the plain file itself, and a folder without write permission.
  for (const std::string& dir :
       {(scratch / "file" / "out").string(), (scratch / "file").string(), readOnly.path().string()}) {
    const ProgramOutcome outcome = RunProgram({.args = {"--export", dir}});
    EXPECT_EQ(outcome.status, 1) << dir;
    EXPECT_TRUE(OneLine(outcome.err)) << dir << ": \"" << outcome.err << "\"";
  }
  EXPECT_EQ(Listing(scratch.path()), (Names{"file", "read-only"}));
  EXPECT_TRUE(Listing(readOnly.path()).empty());
}

TEST(ExportCommand, AFullDiskIsStatusOneAndLeavesNoTable) {
  ScratchFolder scratch;
  // Each run has 600 rows in waveform.csv, so 50 runs make 30,000 rows, and 100,000 bytes leave
  // little more than 3 bytes a row. The limit is therefore met partway through that table, which
  // the message must name.
  const ProgramOutcome outcome =
      RunProgram({.args = {"--export", scratch.path().string(), "--runs", "50", "--no-png"}, .fileSizeLimit = 100'000});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(OneLine(outcome.err)) << outcome.err;
  EXPECT_NE(outcome.err.find("waveform.csv"), std::string::npos) << outcome.err;
  EXPECT_TRUE(Listing(scratch.path()).empty());
}

// Long enough to pass the one-second mark with room to spare on a fast, idle
// machine: encoding the pictures is most of the work, about 1.5 ms a run here,
// where the tables alone of 20,000 runs were done in under a second.
constexpr const char* kLongExport = "3000";

TEST(ExportCommand, ALongExportShowsProgressOnATerminal) {
  ScratchFolder scratch;
  // Standard output still goes to its own pipe when terminal is set, so err holds what the program
  // writes to standard error through the terminal.
  const ProgramOutcome outcome =
      RunProgram({.args = {"--export", scratch.path().string(), "--runs", kLongExport}, .terminal = true});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("Exporting run"), std::string::npos) << outcome.err.substr(0, 200);
  EXPECT_EQ(outcome.err.back(), '\n') << "the line is ended once the export is done";
  // The progress text occurs again with each update, so the search runs from the end to find the
  // final state, here run 3000 of 3000.
  const std::string last = outcome.err.substr(outcome.err.rfind("Exporting run"));
  EXPECT_EQ(last, "Exporting run " + std::string(kLongExport) + " of " + kLongExport + "\r\n")
      << "the line ends on the last run (a terminal ends lines with CR LF)";
}

// The export is as long as in the terminal test, so the silence comes from standard error being a
// pipe and not from a run too short to report.
TEST(ExportCommand, ALongExportPrintsNothingWhenStandardErrorIsNoTerminal) {
  ScratchFolder scratch;
  const ProgramOutcome outcome = RunProgram({.args = {"--export", scratch.path().string(), "--runs", kLongExport}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
}

}  // namespace
