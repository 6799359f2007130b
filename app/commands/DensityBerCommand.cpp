/*
 * Runs a BER sweep over a recording channel, or the SNR searches of --find, and turns the outcome
 * into an exit status. RunDensityBer takes one of two parallel paths, SweepCurves or FindSnrs.
 * Each gets the table's format, reads finished rows back when resuming, tells its runner how many
 * rows it already holds, and adds each new row through a callback. The number of rows held is
 * therefore both the place to start from and, against the format's points, the sign of a sweep cut
 * short.
 */
#include "app/commands/DensityBerCommand.h"

#include <ostream>

#include "app/commands/BerProgressLine.h"
#include "app/commands/BerResume.h"
#include "app/commands/BerSweepFiles.h"
#include "app/commands/DensityFind.h"
#include "app/commands/DensityPlot.h"
#include "app/commands/SweepInterrupt.h"
#include "app/text/NumberText.h"
#include "messages/MessageText.h"

namespace {

// Jitter is named only when above zero, so a title without it means a jitter of zero.
std::string ChannelTitle(const TDensityBerRequest& density) {
  return std::string(ShapeName(density.channel->shape)) + " channel, " + std::to_string(density.taps) +
         "-tap MMSE equaliser" + (density.jitter > 0 ? ", jitter " + ShortestDecimal(density.jitter) + " T" : "");
}

// Refuses a row of the table read back that is not the sweep's point `index`.
template <class Row>
const Row& CheckPoint(const Row& row, const TDensityPoint& point, std::size_t lineNumber, std::size_t index) {
  // Rows are matched to points by position, so the order of the points must not change between a
  // run and its resumption. The SNR is left out here because a --find row's SNR is a result;
  // SweepCurves checks it for itself.
  if (row.densityMilli != point.densityMilli || row.target != point.target->name)
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": not the sweep's point " +
                             std::to_string(index + 1));
  return row;
}

// The rows of the table finished and wanted.
struct TRowsDone {
  std::size_t finished, wanted;
};

// The sweep, its table and figure kept at every finished point.
TRowsDone SweepCurves(const BerRequest& ber, const TDensityBerRequest& density, const BerSweepProgress& progress,
                      std::ostream& out) {
  const TSweepTableFormat format = DensityTableFormat(ber, density);
  const std::vector<TDensityPoint> points = DensitySweepPoints(ber, density);
  TSweepRows<TDensityBerRow> table;
  if (!ber.resumeFile.empty())
    table = ReadResumedRows<TDensityBerRow>(
        format, ber.resumeFile, [&](const std::string& line, std::size_t lineNumber, std::size_t index) {
          const TDensityBerRow row = ParseDensityBerCsvRow(line, lineNumber);
          if (row.snrMilliDb != points[index].snrMilliDb)
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": not the sweep's point " +
                                     std::to_string(index + 1));
          return CheckPoint(row, points[index], lineNumber, index);
        });
  BerSweepFiles files(ber.outFile, ber.plotFile);
  // Captures the table by reference, so each call draws the rows held at that moment.
  const DrawSweepFigure draw = [&](BerOutputFile& file) {
    WriteBerCurvesPlot(BerCurves(table.rows), ChannelTitle(density), "SNR_p = 10 log10(Vp\u00b2/\u03c3\u00b2) (dB)",
                       "Channel-bit error rate", file);
  };
  RunDensitySweep(
      ber, density, progress,
      [&](const TDensityBerRow& row) {
        table.Add(row, DensityBerCsvRow(row));
        // The last row is left to Conclude, which gets the whole table below. With 12 points, rows
        // 1 to 11 are kept here and the 12th is not.
        if (table.rows.size() < format.points) files.Keep(SweepTableText(format, table.lines), draw);
      },
      table.rows.size());
  files.Conclude(SweepTableText(format, table.lines), !table.rows.empty(), draw, out);
  return {table.rows.size(), format.points};
}

// The searches of --find, their table and figure kept at every finished search.
TRowsDone FindSnrs(const BerRequest& ber, const TDensityBerRequest& density, const BerSweepProgress& progress,
                   std::ostream& out) {
  const TSweepTableFormat format = DensityTableFormat(ber, density);
  const std::vector<TDensityPoint> pairs = DensityFindPoints(density);
  TSweepRows<TDensityFindRow> table;
  if (!ber.resumeFile.empty())
    table = ReadResumedRows<TDensityFindRow>(
        format, ber.resumeFile, [&](const std::string& line, std::size_t lineNumber, std::size_t index) {
          // Density and target identify a search, so there is no SNR to compare.
          return CheckPoint(ParseDensityFindCsvRow(line, lineNumber), pairs[index], lineNumber, index);
        });
  const std::string wanted = ShortestDecimal(*density.findBer);
  BerSweepFiles files(ber.outFile, ber.plotFile);
  const DrawSweepFigure draw = [&](BerOutputFile& file) {
    WriteRequiredSnrPlot(RequiredSnrCurves(table.rows), ChannelTitle(density) + ": SNR for BER " + wanted,
                         DensityAxisLabel(density.channel->shape),
                         "SNR_p = 10 log10(Vp\u00b2/\u03c3\u00b2) for BER " + wanted + " (dB)", file);
  };
  RunDensityFind(
      ber, density, progress,
      [&](const TDensityFindRow& row) {
        table.Add(row, DensityFindCsvRow(row));
        if (table.rows.size() < format.points) files.Keep(SweepTableText(format, table.lines), draw);
      },
      table.rows.size());
  files.Conclude(SweepTableText(format, table.lines), !table.rows.empty(), draw, out);
  return {table.rows.size(), format.points};
}

}  // namespace

int RunDensityBer(const BerRequest& asked, const TDensityBerRequest& density, std::ostream& out, std::ostream& err,
                  bool errIsTerminal) {
  // Declared outside the try block so that it lasts for the whole run, including the reading of
  // the signal's number for the exit status.
  SweepInterrupt interrupt;
  const BerRequest ber = WithResumeTarget(asked);
  try {
    BerProgressLine progressLine(err, ber);
    const BerSweepProgress progress = [&](const TSweepPoint& point, const TPointCounts& counts, bool done) {
      if (errIsTerminal) progressLine.Update(point, counts, done);
    };
    const TRowsDone done =
        density.findBer ? FindSnrs(ber, density, progress, out) : SweepCurves(ber, density, progress, out);
    // The row count decides, not the signal: one that arrives after the last row still gives 0. A
    // sweep cut short by signal 2 returns 130.
    if (done.finished < done.wanted) {
      SweepInterrupt::SayCutShort(err, errIsTerminal, ber.outFile, done.finished, done.wanted);
      return 128 + SweepInterrupt::Signal();
    }
  } catch (const std::exception& e) {
    // The message can quote text from the resumed table, so it is escaped before it is printed.
    err << "e2pr4sim: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}
