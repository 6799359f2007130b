#pragma once
// Where a BER sweep's table and figure go while it runs. Each finished point
// reaches the files at once: the table and the figure of the points so far are
// written under temporary names and renamed over the final ones together
// (CommitTogether), the table marked as cut short until its last point, so
// that a crash or a power cut loses at most the point in progress. A device or
// a pipe (and standard output) gets the table once, at the end.
//
// Both names are checked before the sweep: an unwritable or read-only target,
// or --out and --plot naming one file, fails at once. Temporary files that a
// killed sweep left in the folders are removed then.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/BerOutputFile.h"
#include "app/commands/BerRequest.h"
#include "app/commands/BerTable.h"

// The finished points of a sweep: their rows, and their lines as the table holds them.
struct BerSweepTable {
  std::vector<BerRow> rows;
  std::vector<std::string> lines;

  void Add(const BerRow& row);
  // The table of `points` points: the meta lines when asked for or cut short,
  // the header, the rows, and the cut-short line when rows are missing.
  std::string Text(const BerRequest& request, std::size_t points, bool meta) const;
};

class BerSweepFiles {
 public:
  // Throws FileWriteError.
  explicit BerSweepFiles(const BerRequest& request);

  // The points so far, cut short, under the final names of the regular files.
  void Keep(const BerSweepTable& table, std::size_t points);
  // The last write, into every output (standard output when no --out).
  void Conclude(const BerSweepTable& table, std::size_t points, std::ostream& out);

 private:
  void Write(const BerSweepTable& table, std::size_t points, bool devicesToo, std::ostream* out);

  const BerRequest& request_;
  std::optional<BerOutputFile> csvDevice_, plotDevice_;  // written straight, once
};
