#pragma once
// e2pr4sim ber: a bit-error-rate sweep over SNR points, its table as CSV on
// standard output or in --out, and with --plot its figure; each finished point
// reaches the files at once (app/commands/BerSweepFiles.h). SIGINT, SIGTERM or
// SIGHUP stop the point in progress: the finished points stay, the table marked
// "# cut short after N of M points", one line says so on standard error, and
// the exit status is 128 + the signal's number. Else exit status 0, or 1 with
// one line on standard error.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/commands/BerRequest.h"
#include "app/commands/BerTable.h"

// Told the point's SNR and its counts so far: none at its start, then after every
// block of frames, and once more when the point is done.
// A point of a sweep as its progress line names it: its SNR and, on a
// recording channel, where it stands ("lorentz:2.5, epr4"); empty for the ideal channel.
struct TSweepPoint {
  long snrMilliDb = 0;
  std::string where;
};
// Told of a point's start (no bits yet), of its counts as they grow, and of its end.
using BerSweepProgress = std::function<void(const TSweepPoint& point, const TPointCounts& counts, bool pointDone)>;

// Told each point's row when it is finished, in order.
using BerPointFinished = std::function<void(const BerRow& row)>;

// The rows of the points finished from the point firstPoint (from 0) on: all
// of them, or those before a signal came.
std::vector<BerRow> RunBerSweep(const BerRequest& request, const BerSweepProgress& progress = {},
                                const BerPointFinished& finished = {}, std::size_t firstPoint = 0);

int RunBer(const BerRequest& request, std::ostream& out, std::ostream& err, bool errIsTerminal);
