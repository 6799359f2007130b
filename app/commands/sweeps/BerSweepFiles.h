#pragma once
// Where a `ber` sweep's table and figure go while it runs, over the ideal
// channel or a recording one. Each finished point reaches the files at once:
// the table and the figure of the points so far are written under temporary
// names and renamed over the final ones together (CommitTogether), the table
// marked as cut short until its last point (app/commands/sweeps/SweepTable.h), so
// that a crash or a power cut loses at most the point in progress. A device or
// a pipe (and standard output) gets the table once, at the end.
//
// Both names are checked before the sweep: an unwritable or read-only target,
// or --out and --plot naming one file, fails at once. Temporary files that a
// killed sweep left in the folders are removed then.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/commands/sweeps/BerOutputFile.h"

// Draws the figure of the points so far into a file. Throws FileWriteError.
using DrawSweepFigure = std::function<void(BerOutputFile& file)>;

class BerSweepFiles {
 public:
  // Throws FileWriteError.
  BerSweepFiles(const std::string& outFile, const std::string& plotFile);

  // The table and figure of the points so far (at least one), under the final names of the regular files.
  void Keep(const std::string& table, const DrawSweepFigure& draw);
  // The last write, into every output (standard output when no --out). A
  // sweep stopped before its first point (anyRows false) leaves the regular
  // files as they were.
  void Conclude(const std::string& table, bool anyRows, const DrawSweepFigure& draw, std::ostream& out);

 private:
  void Write(const std::string& table, bool anyRows, const DrawSweepFigure& draw, std::ostream* out);

  std::string outFile_, plotFile_;
  std::optional<BerOutputFile> csvDevice_, plotDevice_;  // written straight, once
};
