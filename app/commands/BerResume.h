#pragma once
// ber --resume FILE.csv: the points an earlier run of the same sweep finished,
// read back from its table, cut short or not. The table must start with the
// lines that name its sweep (--meta, or a shard's preamble, which a table cut
// short always has) and they must be this sweep's: the same points, budget,
// frame, seed and shard. Its rows are kept as they are, byte for byte; only
// the points after them are run.

#include <string>

#include "app/commands/BerRequest.h"
#include "app/commands/BerSweepFiles.h"

// Throws std::runtime_error with the one line that says why the file cannot be resumed.
BerSweepTable ReadResumedSweep(const BerRequest& request, const std::string& file);
