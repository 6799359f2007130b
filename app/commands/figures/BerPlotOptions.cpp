/*
 * Binds the words of a ber-plot command line to a TBerPlotRequest and hands that request on to be
 * drawn. Each option in the table carries an adapter that passes its value to one reader, which
 * fills in the request held by the command line. The conclusion adds the file arguments and checks
 * the request as a whole; the runner then passes it to RunBerPlot with the output and error
 * streams.
 */
#include "app/commands/figures/BerPlotOptions.h"

#include <array>
#include <cstdint>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/figures/BerPlotCommand.h"

namespace {

// The reader is a template argument, so each instance is a plain function without state, whose
// address can stand in the constexpr table.
template <std::string (*Reader)(TBerPlotRequest&, std::string_view)>
void ApplyBerPlot(TCommandLine& commandLine, std::string_view value) {
  RefuseIfWrong(commandLine, Reader(commandLine.BerPlot, value));
}

constexpr std::array kBerPlotOptions{
    TOptionSpec{"--plot", "", "FILE", "the figure: FILE.png, FILE.svg or FILE.pdf (default ber-plot.png)",
                ApplyBerPlot<SetBerPlotFile>},
    TOptionSpec{"--label", "", "TEXT",
                "a file's curves' name, in order: the first --label names the first file (default: its file name)",
                ApplyBerPlot<AddBerPlotLabel>},
    TOptionSpec{"--same-axis", "", "",
                "draw tables of the ideal channel (SNR) and of a recording channel (SNR_p) on one axis all the same",
                ApplyBerPlot<SetBerPlotSameAxis>},
};

void ConcludeBerPlot(TCommandLine& commandLine, const std::vector<std::string>& arguments) {
  commandLine.Action = TCommandLine::TAction::BerPlot;
  commandLine.BerPlot.files = arguments;
  // The files must be stored before this check, which holds the number of labels against them.
  RefuseIfWrong(commandLine, CheckBerPlotRequest(commandLine.BerPlot));
}

int RunBerPlotCommand(const TCommandLine& commandLine, const TCommandStreams& streams) {
  return RunBerPlot(commandLine.BerPlot, streams.out, streams.err);
}

constexpr TCommandSpec kBerPlotCommand{"ber-plot",
                                       "FILE.csv...",
                                       "draw the tables of earlier ber runs on one figure",
                                       1,
                                       SIZE_MAX,
                                       kBerPlotOptions,
                                       ConcludeBerPlot,
                                       RunBerPlotCommand};

}  // namespace

// The constant has static storage, so the reference stays valid for the whole run.
const TCommandSpec& BerPlotCommandSpec() { return kBerPlotCommand; }
