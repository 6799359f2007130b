/*
 * Runs a sweep point by point and keeps the output files up to date while it goes. RunBer loads
 * the rows of an earlier sweep if there are any, and RunBerSweep starts at the first point they do
 * not cover. Each finished row comes back through a callback that adds it to the table and
 * rewrites the files. The stop flag in SweepInterrupt links the two: it ends the sweep early, and
 * RunBer recognises this by the table having too few rows.
 */
#include "app/commands/BerCommand.h"

#include <ostream>

#include "app/commands/BerPlot.h"
#include "app/commands/BerProgressLine.h"
#include "app/commands/BerResume.h"
#include "app/commands/BerSweepFiles.h"
#include "app/commands/SweepInterrupt.h"
#include "messages/MessageText.h"

namespace {

TPointSettings PointSettings(const BerRequest& request, long snrMilliDb) {
  TPointSettings settings;
  settings.snrMilliDb = snrMilliDb;
  settings.seed = request.seed;
  settings.frameBits = request.frameBits;
  settings.maxBits = PointBitBudget(request);
  // A request with a bit count of its own gets no minimum of error events.
  settings.minEvents = request.bits ? 0 : request.minEvents;
  settings.threads = static_cast<int>(request.threads);
  if (request.shard) {
    settings.shardIndex = static_cast<int>(request.shard->index);
    settings.shardCount = static_cast<int>(request.shard->count);
  }
  settings.stop = &SweepInterrupt::Stop();
  return settings;
}

}  // namespace

std::vector<BerRow> RunBerSweep(const BerRequest& request, const BerSweepProgress& progress,
                                const BerPointFinished& finished, std::size_t firstPoint) {
  std::vector<BerRow> rows;
  const std::vector<long> points = SnrPointsMilliDb(request.snr);
  for (std::size_t index = firstPoint; index < points.size(); ++index) {
    SweepInterrupt::HoldIfAsked(index + 1);
    // Looked at before the point starts, so that a stop between two points begins no new one.
    if (SweepInterrupt::Stop()) break;
    const long snr = points[index];
    const TSweepPoint point{snr, {}};
    if (progress) progress(point, TPointCounts{}, false);
    BerRow row{snr, RunPoint(PointSettings(request, snr), [&](const TPointCounts& counts) {
                 if (progress) progress(point, counts, false);
               })};
    if (SweepInterrupt::Stop()) break;  // the point was cut: its counts are partial
    if (progress) progress(point, row.counts, true);
    rows.push_back(row);
    if (finished) finished(row);
  }
  return rows;
}

int RunBer(const BerRequest& asked, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  SweepInterrupt interrupt;
  const BerRequest request = WithResumeTarget(asked);
  try {
    TSweepRows<BerRow> table =
        request.resumeFile.empty() ? TSweepRows<BerRow>{} : ReadResumedSweep(request, request.resumeFile);
    BerSweepFiles files(request.outFile, request.plotFile);
    BerProgressLine progressLine(err, request);
    const TSweepTableFormat format = BerTableFormat(request);
    const std::size_t points = format.points;
    // Holds the table by reference, so each call draws the rows finished by then, resumed ones
    // included.
    const DrawSweepFigure draw = [&](BerOutputFile& file) { WriteBerPlot(table.rows, file); };
    RunBerSweep(
        request,
        [&](const TSweepPoint& point, const TPointCounts& counts, bool done) {
          if (errIsTerminal) progressLine.Update(point, counts, done);
        },
        [&](const BerRow& row) {
          table.Add(row, BerCsvRow(row));
          // The last point is left out because Conclude writes the full table right after. With 10
          // points and 4 resumed, Keep runs after rows 5 to 9.
          if (table.rows.size() < points) files.Keep(SweepTableText(format, table.lines), draw);
        },
        table.rows.size());
    // Also called after a stop, so the finished rows are output before the notice; the figure is
    // asked for only if there is at least one row.
    files.Conclude(SweepTableText(format, table.lines), !table.rows.empty(), draw, out);
    if (table.rows.size() < points) {
      SweepInterrupt::SayCutShort(err, errIsTerminal, request.outFile, table.rows.size(), points);
      // A stop by SIGINT, signal 2, gives 130.
      return 128 + SweepInterrupt::Signal();
    }
  } catch (const std::exception& e) {
    err << "e2pr4sim: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}
