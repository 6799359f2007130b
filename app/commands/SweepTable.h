#pragma once
// The table of a `ber` sweep while it runs, for the ideal channel's sweep and
// the recording channel's alike: the lines that name the sweep (when asked for,
// a shard's, or cut short), the header, a line for each finished point, and
// "# cut short after N of M points" while points are missing.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a sweep's table is made of besides its rows.
struct TSweepTableFormat {
  std::string metaLines;    // the two lines that name the sweep, each with its line end
  std::string_view header;  // without its line end
  std::size_t points = 0;   // the points of the whole sweep
  bool meta = false;        // the meta lines even when the sweep is complete (--meta, --resume, a shard)
};

// The finished points of a sweep: their rows, and their lines as the table holds them.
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
