#pragma once
// A shard's table (written by `ber --shard I/N`, over either channel) read
// back for ber-merge: its first line names the shard, its second the sweep,
// its third is the header of its channel's table, and its rows are checked
// against the points its own sweep line names, so that a file cut short at a
// line end, or edited, is blamed by itself and not the intact ones beside it.
// A line "# cut short after ..." is refused: the shard is to be finished with
// ber --resume first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/sweeps/SweepRow.h"
#include "app/commands/sweeps/SweepTable.h"

struct TSweepShard {
  std::uint64_t index = 0, count = 0;
  std::string sweep;  // the sweep line after "# sweep "
  std::vector<TSweepRow> rows;
};

// Throws std::runtime_error naming the line that is wrong.
TSweepShard ParseSweepShard(const TSweepColumns<TSweepRow>& columns, std::string_view text);

// Whether a table's third line (a shard's header) is `header`.
bool IsShardWithHeader(std::string_view text, std::string_view header);
