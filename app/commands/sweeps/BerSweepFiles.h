#pragma once
// Where a `ber` sweep's table and figure go while it runs, over the ideal
// channel or a recording one. Each finished point reaches the table at once,
// marked as cut short until its last point (SweepTableFile), so that a crash
// or a power cut loses at most the point in progress. The figure of the
// points so far replaces the old one at most about once a second (less often
// while drawing it takes long), so that drawing costs a small share of the
// sweep however many points it has. The last write commits the table and the
// figure together, written whole under temporary names (CommitTogether). A
// device or a pipe (and standard output) gets the table once, at the end.
//
// Both names are checked before the sweep: an unwritable or read-only target,
// or --out and --plot naming one file, fails at once, and so does a regular
// file that another sweep is writing (WriterLock), so that a table and its
// figure always come from one run. Temporary files that a killed sweep left in
// the folders are removed then.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/sweeps/BerOutputFile.h"
#include "app/commands/sweeps/SweepTable.h"
#include "app/commands/sweeps/SweepTableFile.h"
#include "app/files/WriterLock.h"

// Draws the figure of the points so far into a file. Throws FileWriteError.
using DrawSweepFigure = std::function<void(BerOutputFile& file)>;

class BerSweepFiles {
 public:
  // Throws FileWriteError.
  BerSweepFiles(const std::string& outFile, const std::string& plotFile);

  // The table of the points so far (at least one, not all) under the final
  // name of a regular file, its rows `lines` those of the last call and more;
  // and the figure when it is due.
  void Keep(const TSweepTableFormat& format, const std::vector<std::string>& lines, const DrawSweepFigure& draw);
  // The last write, into every output (standard output when no --out). A
  // sweep stopped before its first point (anyRows false) leaves the regular
  // files as they were.
  void Conclude(const std::string& table, bool anyRows, const DrawSweepFigure& draw, std::ostream& out);

  // Whether the table is a regular file kept at every point (not a device, a pipe or standard output).
  bool KeepsTable() const { return keepsTable_; }
  // The rows the table under its final name holds from this run's writes: 0 until the first.
  std::size_t RowsKept() const { return rowsKept_; }

 private:
  void KeepFigure(const DrawSweepFigure& draw);

  std::string outFile_, plotFile_;
  std::optional<BerOutputFile> csvDevice_, plotDevice_;  // written straight, once
  std::optional<SweepTableFile> table_;                  // a regular file's, kept at every point
  std::optional<std::chrono::steady_clock::time_point> nextFigure_;
  std::optional<WriterLock> outLock_, plotLock_;  // of the regular files, for the whole sweep
  bool keepsTable_ = false;
  std::size_t rowsKept_ = 0;
};
