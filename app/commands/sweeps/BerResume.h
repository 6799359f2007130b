#pragma once
// ber --resume FILE.csv: the points an earlier run of the same sweep finished,
// read back from its table, cut short or not, over the ideal channel or a
// recording one. The table must start with the lines that name its sweep
// (--meta, or a shard's preamble, which a table cut short always has) and they
// must be this sweep's: the same channel, points, budget, frame, seed and
// shard. Its rows are kept as they are, byte for byte, once each agrees with
// the sweep and its own counts (app/commands/sweeps/SweepRowCheck.h); only the
// points after them are run. The file may be as large as the sweep's table
// can grow: its lines are bounded by the sweep's points and its longest row.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/DensityFind.h"
#include "app/commands/sweeps/SweepPoints.h"
#include "app/commands/sweeps/SweepRowCheck.h"
#include "app/commands/sweeps/SweepTable.h"

// With --resume, the table goes back into its file unless --out names another, with its meta lines.
BerRequest WithResumeTarget(BerRequest request);

// Why a table without the lines that name its sweep cannot be resumed.
inline constexpr std::string_view kNoSweepLine =
    "it does not say which sweep made it (no '# sweep' line: write it with --meta)";

// "--resume 'FILE': why".
std::string ResumeRefusal(const std::string& file, std::string_view why);

// The row lines (without their line ends) of a table of the sweep `format`
// names, and the line number of the first. Throws std::runtime_error with the
// reason.
struct TResumedLines {
  TTableSweep sweep;  // as its meta lines name it
  std::vector<std::string> rows;
  std::size_t firstLineNumber = 0;
};
TResumedLines ReadResumedLines(const TSweepTableFormat& format, const std::string& file);

// The rows of the sweep's table in `file`, each read by the table's columns and
// checked to be the sweep's point of its place (points: the table's, in order;
// IsAtPoint in app/commands/sweeps/SweepPoints.h and DensityFind.h).
// Throws std::runtime_error with the one line that says why the file cannot be resumed.
template <class Row>
TSweepRows<Row> ReadResumedRows(const TSweepTableFormat& format, const TSweepColumns<Row>& columns,
                                const std::vector<TSweepPoint>& points, const std::string& file) {
  try {
    const TResumedLines resumed = ReadResumedLines(format, file);
    TSweepRows<Row> table;
    for (std::size_t i = 0; i < resumed.rows.size(); ++i) {
      const std::size_t lineNumber = resumed.firstLineNumber + i;
      const Row row = columns.read(resumed.rows[i], lineNumber);
      if (!IsAtPoint(row, points[i]))
        throw std::runtime_error("line " + std::to_string(lineNumber) + ": not the sweep's point " +
                                 std::to_string(i + 1));
      CheckSweepRow(resumed.sweep, columns, row, resumed.rows[i], lineNumber);
      table.Add(row, resumed.rows[i] + "\n");
    }
    return table;
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(ResumeRefusal(file, e.what()));
  }
}
