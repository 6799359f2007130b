#include "app/commands/BerCommand.h"

#include <optional>
#include <ostream>

#include "app/commands/BerOutputFile.h"
#include "app/commands/BerPlot.h"
#include "app/commands/BerProgressLine.h"
#include "app/text/MessageText.h"

namespace {

TBerPointSettings PointSettings(const BerRequest& request, int pointIndex, long snrMilliDb) {
  TBerPointSettings settings;
  settings.snrDb = static_cast<double>(snrMilliDb) / 1000.0;
  settings.pointIndex = pointIndex;
  settings.seed = request.seed;
  settings.frameBits = request.frameBits;
  settings.maxBits = request.bits ? *request.bits : request.maxBits;
  settings.minEvents = request.bits ? 0 : request.minEvents;
  settings.threads = static_cast<int>(request.threads);
  if (request.shard) {
    settings.shardIndex = static_cast<int>(request.shard->index);
    settings.shardCount = static_cast<int>(request.shard->count);
  }
  return settings;
}

std::optional<BerOutputFile> OpenIfNamed(const std::string& file) {
  if (file.empty()) return std::nullopt;
  return std::optional<BerOutputFile>(std::in_place, file);
}

}  // namespace

std::vector<BerRow> RunBerSweep(const BerRequest& request, const BerSweepProgress& progress) {
  std::vector<BerRow> rows;
  const std::vector<long> points = SnrPointsMilliDb(request.snr);
  for (std::size_t index = 0; index < points.size(); ++index) {
    const long snr = points[index];
    if (progress) progress(snr, TBerCounts{}, false);
    BerRow row{snr, RunBerPoint(PointSettings(request, static_cast<int>(index), snr), [&](const TBerCounts& counts) {
                 if (progress) progress(snr, counts, false);
               })};
    if (progress) progress(snr, row.counts, true);
    rows.push_back(row);
  }
  return rows;
}

int RunBer(const BerRequest& request, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  try {
    std::optional<BerOutputFile> csvFile = OpenIfNamed(request.outFile);
    std::optional<BerOutputFile> plotFile = OpenIfNamed(request.plotFile);
    if (csvFile && plotFile && csvFile->IsSameFileAs(*plotFile))
      throw FileWriteError("--out " + QuotedForMessage(request.outFile) + " and --plot " +
                           QuotedForMessage(request.plotFile) + " name the same file");
    BerProgressLine progressLine(err, request);
    const std::vector<BerRow> rows = RunBerSweep(request, [&](long snr, const TBerCounts& counts, bool done) {
      if (errIsTerminal) progressLine.Update(snr, counts, done);
    });
    const std::string csv = ShardPreamble(request) + BerCsv(rows);
    if (plotFile) {
      WriteBerPlot(rows, *plotFile);
      ReleaseFontCaches();
    }
    if (csvFile) {
      csvFile->Write(csv);
    } else {
      out << csv << std::flush;
      if (!out) throw FileWriteError("cannot write the table to standard output");
    }
    CommitTogether({csvFile ? &*csvFile : nullptr, plotFile ? &*plotFile : nullptr});
  } catch (const std::exception& e) {
    err << "e2pr4sim: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}
