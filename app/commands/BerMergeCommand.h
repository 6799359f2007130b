#pragma once
// e2pr4sim ber-merge FILE.csv...: the shard tables of one sweep (written by
// `ber --shard I/N`) added up and printed as the table one process writes for
// the whole sweep, byte for byte. Shards of other sweeps, missing or repeated
// shards and files that are no shard tables are refused: exit status 1 with
// one line on standard error. A recording sweep's shards (app/commands/DensityBerTable.h)
// merge the same way into its table.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/commands/BerTable.h"
#include "app/commands/CommandSpec.h"
#include "app/commands/DensityBerTable.h"

// Adds up the shards; throws std::runtime_error saying which file is wrong and why.
std::vector<BerRow> MergeBerShards(const std::vector<std::string>& files, const std::vector<BerShard>& shards);

std::vector<TDensityBerRow> MergeDensityBerShards(const std::vector<std::string>& files,
                                                  const std::vector<TDensityBerShard>& shards);

int RunBerMerge(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

// The command and its FILE.csv... (no options of its own).
const TCommandSpec& BerMergeCommandSpec();
