#pragma once
// A table's rows checked against the sweep its meta lines name and against
// their own counts, for ber-merge and ber --resume alike: a row must stand
// where its sweep puts it (shape, taps, jitter, the BER sought), hold counts
// its sweep can give (whole frames within the budget, no more errors than
// bits, no more events than errors) and print every column as the writer
// prints it from those counts. Each check throws std::runtime_error with one
// line naming the row's line ("line 7: 50 bit errors in 1 bits").

#include <cstddef>
#include <string_view>

#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/DensityBerRequest.h"
#include "app/commands/sweeps/DensityBerTable.h"
#include "app/commands/sweeps/SweepRow.h"
#include "app/commands/sweeps/SweepTable.h"

// The sweep a table's two meta lines name, read as the options of those
// names read them (with the shard of a shard's first line).
struct TTableSweep {
  BerRequest ber;
  TDensityBerRequest density;
};

// The meta lines ("# e2pr4sim ber[ shard I/N]" and "# sweep ...") read back;
// throws std::runtime_error naming the line that cannot be read, or that the
// program would not have written so.
TTableSweep ReadTableSweep(std::string_view firstLine, std::string_view sweepLine);

// `line` is the row's line as the table holds it, without its line end.
void CheckSweepRow(const TTableSweep& sweep, const TSweepColumns<TSweepRow>& columns, const TSweepRow& row,
                   std::string_view line, std::size_t lineNumber);
void CheckSweepRow(const TTableSweep& sweep, const TSweepColumns<TDensityFindRow>& columns, const TDensityFindRow& row,
                   std::string_view line, std::size_t lineNumber);
