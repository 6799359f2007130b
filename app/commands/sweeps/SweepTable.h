#pragma once
// The table of a `ber` sweep, for the ideal channel's sweep, the recording
// channel's and --find's alike: the lines that name the sweep (when asked for,
// a shard's, or cut short), the header, a line for each finished row, and
// "# cut short after N of M points" while rows are missing. What differs by
// table is its columns: the header and how a row is written and read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/DensityBerRequest.h"

// The comment lines a table may hold.
inline constexpr std::string_view kShardTag = "# e2pr4sim ber shard ";
inline constexpr std::string_view kWholeSweepTag = "# e2pr4sim ber";
// The first line ends with the version of the program that wrote the table.
inline constexpr std::string_view kVersionTag = ", version ";
inline constexpr std::string_view kSweepTag = "# sweep ";
// A first line without the version: which build wrote a table is not its sweep's.
inline std::string_view WithoutVersion(std::string_view firstLine) {
  return firstLine.substr(0, firstLine.find(kVersionTag));
}
inline constexpr std::string_view kCutShortTag = "# cut short after ";

// A table's columns: its header (without its line end), a row's line (with
// its line end) and a row line (without it) read back, throwing
// std::runtime_error naming the line.
template <class Row>
struct TSweepColumns {
  std::string_view header;
  std::string (*line)(const Row& row);
  Row (*read)(std::string_view line, std::size_t lineNumber);
};

// The header line and a line for each row.
template <class Row>
std::string SweepCsv(const TSweepColumns<Row>& columns, const std::vector<Row>& rows) {
  std::string csv(columns.header);
  csv.push_back('\n');
  for (const Row& row : rows) csv += columns.line(row);
  return csv;
}

// What a sweep's table is made of besides its rows.
struct TSweepTableFormat {
  std::string metaLines;    // the two lines that name the sweep, each with its line end
  std::string_view header;  // without its line end
  std::size_t points = 0;   // the rows of the whole sweep
  bool meta = false;        // the meta lines even when the sweep is complete (--meta, --resume, a shard)
};

// The two lines of a sweep named `identity`: a shard's preamble
//   # e2pr4sim ber shard I/N, version 1.0.0
//   # sweep IDENTITY
// or for a whole sweep "# e2pr4sim ber, version 1.0.0" and "# sweep IDENTITY".
std::string SweepMetaLines(const std::optional<ShardChoice>& shard, const std::string& identity);
// The last line of a table whose sweep was stopped before its end:
//   # cut short after N of M points
std::string CutShortLine(std::size_t finished, std::size_t points);

// What the sweep line says after "# sweep ": the ideal channel's sweep or a recording channel's.
std::string SweepIdentityOf(const BerRequest& ber, const TDensityBerRequest& density);

// The table of the sweep asked for, as it runs: a row a point of the sweep,
// or with --find a row a density and target.
TSweepTableFormat SweepTableFormat(const BerRequest& ber, const TDensityBerRequest& density);
// The meta lines of a shard's table; empty without --shard.
std::string ShardPreamble(const BerRequest& ber, const TDensityBerRequest& density);

// The finished rows of a sweep: their rows, and their lines as the table holds them.
template <class Row>
struct TSweepRows {
  std::vector<Row> rows;
  std::vector<std::string> lines;  // each with its line end

  void Add(const Row& row, std::string line) {
    rows.push_back(row);
    lines.push_back(std::move(line));
  }
};

std::string SweepTableText(const TSweepTableFormat& format, const std::vector<std::string>& lines);
