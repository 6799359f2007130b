#pragma once
// e2pr4sim ber-plot FILE.csv... [--plot FILE] [--label TEXT]...: the tables of
// earlier ber runs on one figure. BER sweeps (the ideal channel's or a
// recording channel's) give BER against SNR, a curve for each file (and each
// density and target in it); --find tables give the SNR needed against
// density, a curve for each target. The kinds do not mix. --label names the
// files' curves in order (default: the file's name). Exit status 0, or 1 with
// one line on standard error.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/DensityPlot.h"

struct TBerPlotRequest {
  std::vector<std::string> files;
  std::string plotFile = "ber-plot.png";
  std::vector<std::string> labels;
};

std::string SetBerPlotFile(TBerPlotRequest& request, std::string_view text);
std::string AddBerPlotLabel(TBerPlotRequest& request, std::string_view text);
// At most one label a file. Empty, or what is wrong.
std::string CheckBerPlotRequest(const TBerPlotRequest& request);

enum class TTableKind { IdealSweep, RecordingSweep, Find };

// A table's curves. Throws std::runtime_error naming the line that is wrong.
struct TPlottedTable {
  TTableKind kind = TTableKind::IdealSweep;
  std::vector<TPlotCurve> curves;
  std::string findBer;  // a --find table's BER
};
TPlottedTable ReadPlottedTable(std::string_view text, const std::string& label);

int RunBerPlot(const TBerPlotRequest& request, std::ostream& out, std::ostream& err);
