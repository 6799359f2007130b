#pragma once
// e2pr4sim ber-merge FILE.csv...: the shard tables of one sweep (written by
// `ber --shard I/N`) added up and printed as the table one process writes for
// the whole sweep, byte for byte. Shards of other sweeps, missing or repeated
// shards and files that are no shard tables are refused: exit status 1 with
// one line on standard error. A recording sweep's shards (app/commands/sweeps/DensityBerTable.h)
// merge the same way into its table: the third line, the header, says which channel's.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/commands/cli/CommandSpec.h"
#include "app/commands/sweeps/SweepShard.h"

// Adds up the shards, of either channel; throws std::runtime_error saying which file is wrong and why.
std::vector<TSweepRow> MergeSweepShards(const std::vector<std::string>& files, const std::vector<TSweepShard>& shards);

int RunBerMerge(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

// The command and its FILE.csv... (no options of its own).
const TCommandSpec& BerMergeCommandSpec();
