#include "app/commands/BerCommand.h"

#include <ostream>

#include "app/commands/BerProgressLine.h"
#include "app/commands/BerResume.h"
#include "app/commands/BerSweepFiles.h"
#include "app/commands/SweepInterrupt.h"
#include "app/text/MessageText.h"

namespace {

TBerPointSettings PointSettings(const BerRequest& request, long snrMilliDb) {
  TBerPointSettings settings;
  settings.snrMilliDb = snrMilliDb;
  settings.seed = request.seed;
  settings.frameBits = request.frameBits;
  settings.maxBits = PointBitBudget(request);
  settings.minEvents = request.bits ? 0 : request.minEvents;
  settings.threads = static_cast<int>(request.threads);
  if (request.shard) {
    settings.shardIndex = static_cast<int>(request.shard->index);
    settings.shardCount = static_cast<int>(request.shard->count);
  }
  settings.stop = &SweepInterrupt::Stop();
  return settings;
}

// The one line of a sweep a signal stopped, over the progress line it cut.
void SayCutShort(std::ostream& err, bool errIsTerminal, const BerRequest& request, std::size_t finished,
                 std::size_t points) {
  if (errIsTerminal) err << "\r\033[K";
  err << "e2pr4sim: " << SweepInterrupt::SignalName(SweepInterrupt::Signal()) << " cut the sweep short after "
      << finished << " of " << points << " points";
  if (!request.outFile.empty() && finished > 0)
    err << "; ber --resume " << QuotedForMessage(request.outFile) << " finishes it";
  err << '\n' << std::flush;
}

}  // namespace

std::vector<BerRow> RunBerSweep(const BerRequest& request, const BerSweepProgress& progress,
                                const BerPointFinished& finished, std::size_t firstPoint) {
  std::vector<BerRow> rows;
  const std::vector<long> points = SnrPointsMilliDb(request.snr);
  for (std::size_t index = firstPoint; index < points.size(); ++index) {
    SweepInterrupt::HoldIfAsked(index + 1);
    if (SweepInterrupt::Stop()) break;
    const long snr = points[index];
    if (progress) progress(snr, TBerCounts{}, false);
    BerRow row{snr, RunBerPoint(PointSettings(request, snr), [&](const TBerCounts& counts) {
                 if (progress) progress(snr, counts, false);
               })};
    if (SweepInterrupt::Stop()) break;  // the point was cut: its counts are partial
    if (progress) progress(snr, row.counts, true);
    rows.push_back(row);
    if (finished) finished(row);
  }
  return rows;
}

namespace {

// With --resume, the table goes back into its file unless --out names another, with its meta lines.
BerRequest WithResumeTarget(BerRequest request) {
  if (request.resumeFile.empty()) return request;
  if (request.outFile.empty()) request.outFile = request.resumeFile;
  request.meta = true;
  return request;
}

}  // namespace

int RunBer(const BerRequest& asked, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  SweepInterrupt interrupt;
  const BerRequest request = WithResumeTarget(asked);
  try {
    BerSweepTable table = request.resumeFile.empty() ? BerSweepTable{} : ReadResumedSweep(request, request.resumeFile);
    BerSweepFiles files(request);
    BerProgressLine progressLine(err, request);
    const std::size_t points = SnrPointsMilliDb(request.snr).size();
    RunBerSweep(
        request,
        [&](long snr, const TBerCounts& counts, bool done) {
          if (errIsTerminal) progressLine.Update(snr, counts, done);
        },
        [&](const BerRow& row) {
          table.Add(row);
          if (table.rows.size() < points) files.Keep(table, points);
        },
        table.rows.size());
    files.Conclude(table, points, out);
    if (table.rows.size() < points) {
      SayCutShort(err, errIsTerminal, request, table.rows.size(), points);
      return 128 + SweepInterrupt::Signal();
    }
  } catch (const std::exception& e) {
    err << "e2pr4sim: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}
