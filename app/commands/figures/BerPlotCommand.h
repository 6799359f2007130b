#pragma once
// e2pr4sim ber-plot FILE.csv... [--plot FILE] [--label TEXT]... [--same-axis]:
// the tables of earlier ber runs on one figure. BER sweeps (the ideal
// channel's or a recording channel's) give BER against SNR, a curve for each
// file (and each density and target in it); --find tables give the SNR needed
// against density, a curve for each target. The kinds do not mix, nor do the
// ideal channel's SNR and a recording channel's SNR_p unless --same-axis. Every
// curve has a look of its own and the legend stands where it covers no point;
// a table cut short labels its curves "(partial)". --label names the files'
// curves in order (default: the file's name). Exit status 0, or 1 with one
// line on standard error.

#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/figures/DensityPlot.h"

struct TBerPlotRequest {
  std::vector<std::string> files;
  std::string plotFile = "ber-plot.png";
  std::vector<std::string> labels;
  bool sameAxis = false;  // the ideal channel's SNR and SNR_p on one axis
};

std::string SetBerPlotFile(TBerPlotRequest& request, std::string_view text);
std::string AddBerPlotLabel(TBerPlotRequest& request, std::string_view text);
std::string SetBerPlotSameAxis(TBerPlotRequest& request, std::string_view text);
// At most one label a file. Empty, or what is wrong.
std::string CheckBerPlotRequest(const TBerPlotRequest& request);

enum class TTableKind { IdealSweep, RecordingSweep, Find };

struct TKindColumns;

// A table's curves.
struct TPlottedTable {
  TTableKind kind = TTableKind::IdealSweep;
  std::vector<TPlotCurve> curves;
  std::vector<std::string> curveBers;  // a --find table's BER for each curve; empty texts otherwise
};

// A table read line by line, so that a file that is no table is refused at
// its first wrong line, however long it goes on. Lines starting with '#' are
// comments. Add and Finish throw std::runtime_error naming the line that is wrong.
class PlottedTableReader {
 public:
  // `label` names the table's curves.
  explicit PlottedTableReader(std::string label);
  void Add(std::string_view line, std::size_t lineNumber);
  TPlottedTable Finish();

 private:
  std::string label_;
  const TKindColumns* kind_ = nullptr;
  std::string header_;
  std::map<std::string, std::size_t> curveOf_;
  TPlottedTable table_;
  bool cutShort_ = false;
};

// The whole of a table's text.
TPlottedTable ReadPlottedTable(std::string_view text, const std::string& label);

// The figure of --find tables. Searches for several BERs share the axis of the
// SNR they need, which shows what a lower BER costs: each curve then names its
// BER, and the title all of them ("SNR for BER 0.001 and 0.0001").
struct TFindFigure {
  std::vector<TPlotCurve> curves;
  std::string title, yLabel;
};
TFindFigure FindFigure(const std::vector<TPlottedTable>& tables);

int RunBerPlot(const TBerPlotRequest& request, std::ostream& out, std::ostream& err);
