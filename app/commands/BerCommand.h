#pragma once
// e2pr4sim ber: a bit-error-rate sweep over SNR points, its table as CSV on
// standard output or in --out, and with --plot its figure. Files are written
// under temporary names and renamed once both are complete, so that a failure
// leaves both names as they were; both are opened before the sweep, so an
// unwritable or read-only target, or --out and --plot naming one file, fails
// at once. Exit status 0, or 1 with one line on standard error.

#include <functional>
#include <iosfwd>
#include <vector>

#include "app/commands/BerRequest.h"
#include "app/commands/BerTable.h"

// Told the point's SNR and its counts so far: none at its start, then after every
// block of frames, and once more when the point is done.
using BerSweepProgress = std::function<void(long snrMilliDb, const TBerCounts& counts, bool pointDone)>;

std::vector<BerRow> RunBerSweep(const BerRequest& request, const BerSweepProgress& progress = {});

int RunBer(const BerRequest& request, std::ostream& out, std::ostream& err, bool errIsTerminal);
