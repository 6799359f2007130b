#include "app/commands/DensityBerCommand.h"

#include <optional>
#include <ostream>

#include "app/commands/BerOutputFile.h"
#include "app/commands/BerPlot.h"
#include "app/commands/BerProgressLine.h"
#include "app/commands/DensityFind.h"
#include "app/commands/DensityPlot.h"
#include "app/text/MessageText.h"
#include "app/text/NumberText.h"

namespace {

std::optional<BerOutputFile> OpenIfNamed(const std::string& file) {
  if (file.empty()) return std::nullopt;
  return std::optional<BerOutputFile>(std::in_place, file);
}

std::string ChannelTitle(const TDensityBerRequest& density) {
  return std::string(ShapeName(density.channel->shape)) + " channel, " + std::to_string(density.taps) +
         "-tap MMSE equaliser" + (density.jitter > 0 ? ", jitter " + ShortestDecimal(density.jitter) + " T" : "");
}

// The table and the figure of the run.
std::string SweepTable(const BerRequest& ber, const TDensityBerRequest& density, const BerSweepProgress& progress,
                       BerOutputFile* plotFile) {
  if (density.findBer) {
    const std::vector<TDensityFindRow> rows = RunDensityFind(ber, density, progress);
    if (plotFile)
      WriteRequiredSnrPlot(
          RequiredSnrCurves(rows), ChannelTitle(density) + ": SNR for BER " + ShortestDecimal(*density.findBer),
          DensityAxisLabel(density.channel->shape),
          "SNR_p = 10 log10(Vp\u00b2/\u03c3\u00b2) for BER " + ShortestDecimal(*density.findBer) + " (dB)", *plotFile);
    return DensityFindCsv(rows);
  }
  const std::vector<TDensityBerRow> rows = RunDensitySweep(ber, density, progress);
  if (plotFile)
    WriteBerCurvesPlot(BerCurves(rows), ChannelTitle(density), "SNR_p = 10 log10(Vp\u00b2/\u03c3\u00b2) (dB)",
                       "Channel-bit error rate", *plotFile);
  return DensityShardPreamble(ber, density) + DensityBerCsv(rows);
}

}  // namespace

int RunDensityBer(const BerRequest& ber, const TDensityBerRequest& density, std::ostream& out, std::ostream& err,
                  bool errIsTerminal) {
  try {
    std::optional<BerOutputFile> csvFile = OpenIfNamed(ber.outFile);
    std::optional<BerOutputFile> plotFile = OpenIfNamed(ber.plotFile);
    BerProgressLine progressLine(err, ber);
    const std::string csv = SweepTable(
        ber, density,
        [&](long snr, const TBerCounts& counts, bool done) {
          if (errIsTerminal) progressLine.Update(snr, counts, done);
        },
        plotFile ? &*plotFile : nullptr);
    if (plotFile) ReleaseFontCaches();
    if (csvFile) {
      csvFile->Write(csv);
      csvFile->Commit();
    } else {
      out << csv << std::flush;
      if (!out) throw FileWriteError("cannot write the table to standard output");
    }
    if (plotFile) plotFile->Commit();
  } catch (const std::exception& e) {
    err << "e2pr4sim: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}
