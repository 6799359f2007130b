/*
 * Runs the ber command, either as a sweep with a row for each point or, with --find, as a search
 * for the SNR that reaches a wanted error rate. SweepRows and FindSnrs choose the steps, columns,
 * table format and figure for their kind of row, and both hand them to RunKeptSweep. That template
 * reads back a resumed table, runs the steps still open, and keeps the files up to date as rows
 * finish. The counts it returns in TRowsDone let RunBer choose the exit code.
 */
#include "app/commands/sweeps/BerCommand.h"

#include <algorithm>
#include <ostream>
#include <type_traits>

#include "app/commands/figures/BerPlot.h"
#include "app/commands/figures/DensityPlot.h"
#include "app/commands/sweeps/BerProgressLine.h"
#include "app/commands/sweeps/BerResume.h"
#include "app/commands/sweeps/BerSweepFiles.h"
#include "app/commands/sweeps/DensityFind.h"
#include "app/commands/sweeps/IdealTargetBerTable.h"
#include "app/commands/sweeps/SweepInterrupt.h"
#include "app/text/NumberText.h"
#include "messages/MessageText.h"

namespace {

template <class Row>
using DrawRows = std::function<void(const std::vector<Row>& rows, BerOutputFile& file)>;

// The rows of the table finished and wanted, and those of searches that found no SNR.
struct TRowsDone {
  // finished includes the rows read back by --resume, and failed counts among those finished.
  std::size_t finished, wanted, failed;
};

// Two overloads, so that RunKeptSweep can count failures for either kind of row; a row of a plain
// sweep has no search that could fail.
bool SearchFailed(const TSweepRow&) { return false; }
bool SearchFailed(const TDensityFindRow& row) { return !Found(row); }

// A write that failed mid-sweep (a full disk), with what the table under its
// name holds: the rows of the last write that went through, or those read back
// when nothing was written over the resumed table yet.
FileWriteError WithRowsKept(const FileWriteError& error, const BerRequest& ber, const BerSweepFiles& files,
                            std::size_t rowsResumed, std::size_t points) {
  // Rows read back count as kept if they came from the output file itself. Resumed from another
  // file, they are not yet under the output's name. With 5 rows resumed in place and the first
  // write failing, RowsKept() is 0 and the message says 5.
  const bool resumedInPlace = !ber.resumeFile.empty() && ber.resumeFile == ber.outFile;
  const std::size_t kept = std::max(files.RowsKept(), resumedInPlace ? rowsResumed : 0);
  // With no table on disk, or an empty one, there is nothing to continue, and the error goes out
  // without the advice to resume.
  if (!files.KeepsTable() || kept == 0) return error;
  return FileWriteError(std::string(error.what()) + "; " + QuotedForMessage(ber.outFile) + " holds " +
                        std::to_string(kept) + " of " + std::to_string(points) + " points: ber --resume " +
                        QuotedForMessage(ber.outFile) + " continues it");
}

// The sweep's steps from the first not in the table read back (--resume),
// its table and figure kept at every finished row.
template <class Row>
TRowsDone RunKeptSweep(const BerRequest& ber, const TSweepTableFormat& format, const TSweepColumns<Row>& columns,
                       const std::vector<TSweepPoint>& steps, const SweepStep<Row>& step, const DrawRows<Row>& draw,
                       BerProgressLine& progressLine, std::ostream& out) {
  BerSweepFiles files(ber.outFile, ber.plotFile);  // first: no other sweep writes the table read back
  TSweepRows<Row> table;
  if (!ber.resumeFile.empty()) table = ReadResumedRows(format, columns, steps, ber.resumeFile);
  // Holds the table by reference, so each call draws the rows finished by then.
  const DrawSweepFigure drawTable = [&](BerOutputFile& file) { draw(table.rows, file); };
  progressLine.StartSweep(steps, std::is_same_v<Row, TDensityFindRow>);
  // Wraps the step so that the progress line hears of it before its work begins.
  const SweepStep<Row> told = [&](std::size_t index) {
    progressLine.StartStep(index);
    return step(index);
  };
  // Taken before the loop adds rows, as WithRowsKept needs the number that was read back.
  const std::size_t rowsResumed = table.rows.size();
  try {
    // The number of rows read back is also the index of the first open step: with 5 of 12 rows
    // resumed, the sweep goes on at index 5. This relies on rows and steps having the same order.
    RunSweepSteps<Row>(steps.size(), table.rows.size(), told, [&](const Row& row) {
      table.Add(row, columns.line(row));
      // The last row is left to Conclude, which writes the complete table: of 12 points, rows 1 to
      // 11 are kept here. A sweep cut short also ends in Conclude, with the rows it has.
      if (table.rows.size() < format.points) files.Keep(format, table.lines, drawTable);
    });
    files.Conclude(SweepTableText(format, table.lines), !table.rows.empty(), drawTable, out);
  } catch (const FileWriteError& e) {
    // Write errors alone are reworded with the rows kept; anything else a step throws reaches
    // RunBer unchanged.
    throw WithRowsKept(e, ber, files, rowsResumed, format.points);
  }
  const auto failed = static_cast<std::size_t>(
      std::count_if(table.rows.begin(), table.rows.end(), [](const Row& row) { return SearchFailed(row); }));
  return {table.rows.size(), format.points, failed};
}

// Needs a recording channel, which is dereferenced here. A jitter of 0 is left out of the title.
std::string ChannelTitle(const TDensityBerRequest& density) {
  return std::string(ShapeName(density.channel->shape)) + " channel, " + std::to_string(density.taps) +
         "-tap MMSE equaliser" + (density.jitter > 0 ? ", jitter " + ShortestDecimal(density.jitter) + " T" : "");
}

// The figure of a sweep's rows: the ideal channel's, or a curve for each density and target.
DrawRows<TSweepRow> SweepFigure(const TDensityBerRequest& density) {
  if (!density.channel && density.idealTargetsGiven)
    return [](const std::vector<TSweepRow>& rows, BerOutputFile& file) {
      WriteBerCurvesPlot(IdealTargetCurves(rows), "Ideal channel, no equaliser",
                         "SNR = 10 log10((|g|\u00b2/4)/\u03c3\u00b2) (dB)", "Channel-bit error rate", file);
    };
  if (!density.channel)
    return [](const std::vector<TSweepRow>& rows, BerOutputFile& file) { WriteBerPlot(rows, file); };
  // Captures density by reference, so the returned function must not outlive the request;
  // SweepRows uses it up within its own call.
  return [&density](const std::vector<TSweepRow>& rows, BerOutputFile& file) {
    WriteBerCurvesPlot(BerCurves(rows), ChannelTitle(density), "SNR_p = 10 log10(Vp\u00b2/\u03c3\u00b2) (dB)",
                       "Channel-bit error rate", file);
  };
}

// The sweep's points, a row each.
TRowsDone SweepRows(const BerRequest& ber, const TDensityBerRequest& density, const BerSweepProgress& progress,
                    BerProgressLine& progressLine, std::ostream& out) {
  const std::vector<TSweepPoint> points = SweepPointsOf(ber, density);
  // The same three cases as in SweepFigure: recording channel, ideal channel with chosen targets,
  // plain ideal channel. A new kind of sweep has to be added in both, or table and figure would
  // disagree.
  const TSweepColumns<TSweepRow>& columns = density.channel             ? RecordingSweepColumns(density)
                                            : density.idealTargetsGiven ? kIdealTargetSweepColumns
                                                                        : kIdealSweepColumns;
  return RunKeptSweep(ber, SweepTableFormat(ber, density), columns, points, PointStep(ber, density, points, progress),
                      SweepFigure(density), progressLine, out);
}

// The searches of --find, a row a density and target.
TRowsDone FindSnrs(const BerRequest& ber, const TDensityBerRequest& density, const BerSweepProgress& progress,
                   BerProgressLine& progressLine, std::ostream& out) {
  // The pairs and the lambda's captures are locals of this call. That is enough because
  // RunKeptSweep finishes its searches and drawing before it returns.
  const std::vector<TSweepPoint> pairs = DensityTargetPairsOf(density);
  // findBer is dereferenced, so this function is for requests with --find alone, as RunBer sees
  // to.
  const std::string wanted = ShortestDecimal(*density.findBer);
  const DrawRows<TDensityFindRow> draw = [&](const std::vector<TDensityFindRow>& rows, BerOutputFile& file) {
    WriteRequiredSnrPlot(RequiredSnrCurves(rows), ChannelTitle(density) + ": SNR for BER " + wanted,
                         DensityAxisLabel(density.channel->shape),
                         "SNR_p = 10 log10(Vp\u00b2/\u03c3\u00b2) for BER " + wanted + " (dB)", file);
  };
  return RunKeptSweep(ber, SweepTableFormat(ber, density), DensityFindColumns(density), pairs,
                      SearchStep(ber, density, pairs, progress), draw, progressLine, out);
}

}  // namespace

int RunBer(const BerRequest& asked, const TDensityBerRequest& density, std::ostream& out, std::ostream& err,
           bool errIsTerminal) {
  SweepInterrupt interrupt;
  const BerRequest ber = WithResumeTarget(asked);
  try {
    BerProgressLine progressLine(err, ber, errIsTerminal);
    const BerSweepProgress progress = [&](const TSweepPoint& point, const TPointCounts& counts, bool done) {
      progressLine.Update(point, counts, done);
    };
    const TRowsDone done = density.findBer ? FindSnrs(ber, density, progress, progressLine, out)
                                           : SweepRows(ber, density, progress, progressLine, out);
    // Tested before the failed searches: an interrupted run reports how far it came and exits with
    // 128 plus the signal's number, as shells do, so 130 for SIGINT.
    if (done.finished < done.wanted) {
      SweepInterrupt::SayCutShort(err, errIsTerminal, ber.outFile, done.finished, done.wanted);
      return 128 + SweepInterrupt::Signal();
    }
    // The table is complete and written by now; the exit code of 1 tells a script that some of its
    // rows hold no SNR.
    if (done.failed > 0) {
      err << "e2pr4sim: --find: " << done.failed << " of " << done.wanted
          << " searches found no SNR for their BER; their rows' reason says why\n";
      return 1;
    }
  } catch (const std::exception& e) {
    err << "e2pr4sim: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}
