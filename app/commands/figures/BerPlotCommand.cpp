/*
 * Draws the CSV tables of earlier ber runs as curves on one figure. RunBerPlot reads each file
 * through PlottedTableReader, which recognises the table by its header line and sorts the rows
 * into curves by the columns that tell them apart. Sweeps become rate against SNR, --find tables
 * become required SNR against density, and the two do not mix. Failures while reading or drawing
 * travel as exceptions whose messages gain the line number and then the file name on the way up,
 * and RunBerPlot prints them as one line.
 */
#include "app/commands/figures/BerPlotCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "app/commands/figures/BerPlot.h"
#include "app/commands/figures/CairoFigure.h"
#include "app/commands/sweeps/BerRequest.h"
#include "app/commands/sweeps/BerTable.h"
#include "app/commands/sweeps/DensityBerTable.h"
#include "app/commands/sweeps/IdealTargetBerTable.h"
#include "app/commands/sweeps/SweepTable.h"
#include "app/files/BoundedTextFile.h"
#include "app/text/CsvFields.h"
#include "messages/MessageText.h"

// How a kind of table is read: its header, the columns that tell its curves apart, and those drawn.
struct TKindColumns {
  TTableKind kind;
  // The whole header line is compared with this, so a table with reordered or added columns is not
  // recognised.
  std::string_view header;
  std::vector<std::string_view> group;  // the columns that tell the curves apart
  // Column names, not positions. They must stand in the header, as must those of group, because
  // the row's fields are indexed with ColumnOf's result unchecked.
  std::string_view x, y, low, high;
};

namespace {

// Reads the whole field as a number or throws with the line number. from_chars ignores the locale
// and skips no blanks, so "0.5x", " 0.5" and an empty field are all refused.
double Number(std::string_view field, std::size_t lineNumber) {
  double value = 0;
  const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || stop != field.data() + field.size())
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + QuotedForMessage(field) +
                             " is not a number");
  return value;
}

// --find's table before it had the reason column, still read.
constexpr std::string_view kFindHeaderWithoutReason =
    "channel,density,target,taps,jitter,ber,snr_db,snr_t_db,snr_low_db,snr_high_db,bits";

// One entry for each header that can be read. Several headers may share a kind, which decides the
// axes and what may be drawn together; an empty group makes the whole table a single curve.
const TKindColumns kKinds[] = {
    {TTableKind::IdealSweep, kBerCsvHeader, {}, "snr_db", "ber", "ber_low", "ber_high"},
    {TTableKind::IdealSweep, kIdealTargetBerCsvHeader, {"target"}, "snr_db", "ber", "ber_low", "ber_high"},
    {TTableKind::RecordingSweep,
     kDensityBerCsvHeader,
     {"channel", "density", "target", "taps", "jitter"},
     "snr_db",
     "ber",
     "ber_low",
     "ber_high"},
    {TTableKind::Find,
     kDensityFindCsvHeader,
     {"channel", "target", "taps", "jitter"},
     "density",
     "snr_db",
     "snr_low_db",
     "snr_high_db"},
    {TTableKind::RecordingSweep,
     kDetectorBerCsvHeader,
     {"channel", "density", "target", "taps", "jitter", "detector"},
     "snr_db",
     "ber",
     "ber_low",
     "ber_high"},
    {TTableKind::Find,
     kDetectorFindCsvHeader,
     {"channel", "target", "taps", "jitter", "detector"},
     "density",
     "snr_db",
     "snr_low_db",
     "snr_high_db"},
    {TTableKind::Find,
     kFindHeaderWithoutReason,
     {"channel", "target", "taps", "jitter"},
     "density",
     "snr_db",
     "snr_low_db",
     "snr_high_db"},
};

// Gives the column's position, or the number of columns when the name is absent. FailedSearch
// relies on the latter to treat a table without a reason column as having no failed rows.
std::size_t ColumnOf(std::string_view header, std::string_view name) {
  const std::vector<std::string_view> names = SplitCsvFields(header);
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// A --find row whose search found no SNR says why in its reason: it has no point to draw.
bool FailedSearch(const std::vector<std::string_view>& fields, std::string_view header) {
  const std::size_t reason = ColumnOf(header, "reason");
  return reason < fields.size() && !fields[reason].empty();
}

// How a column's value names a curve: "Ds 2.5", "15 taps", "jitter 0.05", "epr4".
std::string ValueName(std::string_view column, std::string_view value) {
  std::string name(value);
  if (column == "density") name.insert(0, "Ds ");
  if (column == "taps") name.append(" taps");
  if (column == "jitter") name.insert(0, "jitter ");
  return name;
}

std::string GroupName(const TKindColumns& kind, const std::vector<std::string_view>& fields, std::string_view header) {
  std::string name;
  for (const std::string_view column : kind.group) {
    const std::string_view value = fields[ColumnOf(header, column)];
    // Zero jitter is the plain case and is left out of the name. The test is on the text, so "0.0"
    // would still be named.
    if (column == "jitter" && value == "0") continue;
    if (!name.empty()) name.push_back(' ');
    name.append(ValueName(column, value));
  }
  return name;
}

// Past these a file is no table ber writes, and an endless input reaches them
// at once. A comment line names the sweep, whose lists have no set length, so
// lines may be long (a row is about a hundred bytes); the rows are as many as
// ber-merge takes, a million, with a few comment lines and the header.
constexpr TTextBounds kPlottedTableBounds{1 << 20, 16 + 1'000'000, "a table of e2pr4sim ber"};

bool Holds(const std::vector<TPlottedTable>& tables, TTableKind kind) {
  return std::any_of(tables.begin(), tables.end(), [kind](const TPlottedTable& t) { return t.kind == kind; });
}

// The ideal channel's rate is of user bits, a recording channel's of channel bits.
std::string YLabel(const std::vector<TPlottedTable>& tables) {
  // Meant for sweeps: without an ideal table, the label for recording channels is chosen.
  const bool ideal = Holds(tables, TTableKind::IdealSweep), recording = Holds(tables, TTableKind::RecordingSweep);
  if (ideal && recording) return "Bit-error rate (recorded: channel bits; ideal: user bits)";
  return ideal ? "Bit-error rate" : "Channel-bit error rate";
}

std::string XLabel(const std::vector<TPlottedTable>& tables) {
  const bool ideal = Holds(tables, TTableKind::IdealSweep), recording = Holds(tables, TTableKind::RecordingSweep);
  if (ideal && recording)
    return "SNR (dB): SNR_p = 10 log10(Vp\u00b2/\u03c3\u00b2) recorded, 10 log10(2.5/\u03c3\u00b2) ideal";
  return ideal ? "SNR = 10 log10(2.5 / \u03c3\u00b2) (dB)" : "SNR_p = 10 log10(Vp\u00b2/\u03c3\u00b2) (dB)";
}

// The ideal channel's SNR is 10 log10(E/sigma^2) on its target's levels, a
// recording channel's SNR_p 10 log10(Vp^2/sigma^2): the same number is another
// noise, so the two kinds share an axis only when asked.
void RefuseTwoSnrs(const std::vector<std::string>& files, const std::vector<TPlottedTable>& tables) {
  // Index of the first table of a kind, or the number of tables when there is none. The same index
  // picks the file's name for the message, so files and tables must run in parallel.
  const auto of = [&](TTableKind kind) {
    return std::find_if(tables.begin(), tables.end(), [kind](const TPlottedTable& t) { return t.kind == kind; }) -
           tables.begin();
  };
  const auto ideal = of(TTableKind::IdealSweep), recording = of(TTableKind::RecordingSweep);
  if (ideal == std::ssize(tables) || recording == std::ssize(tables)) return;
  throw std::runtime_error(QuotedForMessage(files[static_cast<std::size_t>(ideal)]) + " and " +
                           QuotedForMessage(files[static_cast<std::size_t>(recording)]) +
                           ": the ideal channel's SNR, 10 log10(E/sigma^2) on its target's levels, is not a recording "
                           "channel's SNR_p, 10 log10(Vp^2/sigma^2), so they do not go on one axis (--same-axis "
                           "draws them so all the same)");
}

// Drops the directories and keeps the extension: "runs/a.csv" is labelled "a.csv".
std::string CurveLabelOf(const std::string& file) { return std::filesystem::path(file).filename().string(); }

TPlottedTable ReadPlottedFile(const std::string& file, const std::string& label) {
  try {
    BoundedTextFile text(file, kPlottedTableBounds);
    PlottedTableReader reader(label);
    std::string_view line;
    while (text.NextLine(line)) reader.Add(line, text.LineNumber());
    return reader.Finish();
  } catch (const std::runtime_error& e) {
    // Puts the file's name before the reader's message, which knows the line but not the file.
    throw std::runtime_error(QuotedForMessage(file) + ": " + e.what());
  }
}

std::vector<TPlotCurve> AllCurves(const std::vector<TPlottedTable>& tables) {
  std::vector<TPlotCurve> curves;
  // Curves keep the order of the tables and of the curves within them; FindFigure counts on this
  // to match them with their BERs.
  for (const TPlottedTable& table : tables) curves.insert(curves.end(), table.curves.begin(), table.curves.end());
  return curves;
}

// The BERs the --find tables searched for, each once (as numbers: 1e-3 is 0.001), in the order they come.
std::vector<std::string> DistinctBers(const std::vector<TPlottedTable>& tables) {
  std::vector<std::string> bers;
  std::vector<double> values;
  for (const TPlottedTable& table : tables)
    for (const std::string& ber : table.curveBers) {
      // Comparing doubles exactly is enough here, since two spellings of one decimal parse to the
      // same value. The first spelling met is the one shown.
      const double value = std::strtod(ber.c_str(), nullptr);
      if (std::find(values.begin(), values.end(), value) != values.end()) continue;
      values.push_back(value);
      bers.push_back(ber);
    }
  return bers;
}

// "0.001", "0.001 and 0.0001", "0.01, 0.001 and 0.0001".
std::string ListOfBers(const std::vector<std::string>& bers) {
  std::string list;
  for (std::size_t i = 0; i < bers.size(); ++i) list += (i == 0 ? "" : i + 1 == bers.size() ? " and " : ", ") + bers[i];
  return list;
}

}  // namespace

std::string SetBerPlotFile(TBerPlotRequest& request, std::string_view text) {
  // Borrows the ber command's own reader through a throwaway request, so both commands accept the
  // same plot names. The real request changes only if the name is accepted.
  BerRequest scratch;
  if (std::string error = SetPlotFile(scratch, text); !error.empty()) return error;
  request.plotFile = scratch.plotFile;
  return {};
}

// A switch without a value: the text is ignored.
std::string SetBerPlotSameAxis(TBerPlotRequest& request, std::string_view) {
  request.sameAxis = true;
  return {};
}

// Labels are matched to files by position, the first label to the first file, so their order
// matters.
std::string AddBerPlotLabel(TBerPlotRequest& request, std::string_view text) {
  request.labels.emplace_back(text);
  return {};
}

std::string CheckBerPlotRequest(const TBerPlotRequest& request) {
  // Fewer labels than files is fine, as the remaining files are labelled by name; more would leave
  // a label with nothing to name.
  if (request.labels.size() > request.files.size())
    return std::to_string(request.labels.size()) + " labels for " + std::to_string(request.files.size()) +
           " files: --label names one file each";
  // The curves' names are drawn: text cairo refuses would fail the figure only after every table is read.
  for (const std::string& label : request.labels)
    if (const std::string why = WhyFigureCannotDraw(label); !why.empty())
      return "--label " + QuotedForMessage(label) + " " + why;
  // Starts after the labelled files: a name that cannot be drawn does no harm when a label
  // replaces it.
  for (std::size_t i = request.labels.size(); i < request.files.size(); ++i)
    if (const std::string why = WhyFigureCannotDraw(CurveLabelOf(request.files[i])); !why.empty())
      return QuotedForMessage(request.files[i]) + " " + why +
             ", and a file's name labels its curves: give it a --label";
  return {};
}

PlottedTableReader::PlottedTableReader(std::string label) : label_(std::move(label)) {}

// Takes one line of the table. Comments are passed over, the first other line must be a known
// header, and each line after that is a row. A row is added to the curve of its group, which is
// created when its first row arrives.
void PlottedTableReader::Add(std::string_view line, std::size_t lineNumber) {
  // Must come before the comment test, which returns at once for any line starting with "#".
  if (line.starts_with(kCutShortTag)) cutShort_ = true;
  if (line.starts_with("#")) return;
  if (!kind_) {
    for (const TKindColumns& candidate : kKinds)
      if (line == candidate.header) kind_ = &candidate;
    if (!kind_) throw std::runtime_error("line " + std::to_string(lineNumber) + ": not the header of a ber table");
    header_ = line;
    table_.kind = kind_->kind;
    return;
  }
  const std::vector<std::string_view> fields = SplitCsvFields(line);
  // A row must have as many columns as the header before any field is looked up by its column's
  // position.
  if (fields.size() != SplitCsvFields(header_).size())
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) +
                             " columns, not " + std::to_string(SplitCsvFields(header_).size()));
  // Leaves before the numbers are read, since a failed search has no SNR to parse.
  if (FailedSearch(fields, header_)) return;
  const double x = Number(fields[ColumnOf(header_, kind_->x)], lineNumber);
  const double y = Number(fields[ColumnOf(header_, kind_->y)], lineNumber);
  const double low = Number(fields[ColumnOf(header_, kind_->low)], lineNumber);
  const double high = Number(fields[ColumnOf(header_, kind_->high)], lineNumber);
  std::string_view ber;
  if (kind_->kind == TTableKind::Find) {
    ber = fields[ColumnOf(header_, "ber")];
    // The value is dropped; the call is there to throw on a bad field while the line number is
    // known. DistinctBers later converts the same text without checking it.
    Number(ber, lineNumber);  // BERs are told apart as numbers
  }
  const std::string group = GroupName(*kind_, fields, header_);
  // The newline cannot occur within a line, so the two parts cannot run together into another
  // curve's key. For a sweep the BER part stays empty and the group alone decides.
  const std::string key = group + '\n' + std::string(ber);  // a table may hold searches for several BERs
  if (!curveOf_.contains(key)) {
    if (const std::string why = WhyFigureCannotDraw(group); !why.empty())
      throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + QuotedForMessage(group) + " " + why);
    // An index is kept rather than a pointer, because adding curves can move the vector's
    // elements.
    curveOf_[key] = table_.curves.size();
    table_.curves.push_back({group.empty() ? label_ : label_ + ": " + group, {}, {}, {}, {}});
    // Gets one entry with each new curve, so curveBers and curves stay the same length and in the
    // same order.
    table_.curveBers.emplace_back(ber);
  }
  TPlotCurve& curve = table_.curves[curveOf_[key]];
  // The four lists grow together: one index is one point with its interval.
  curve.x.push_back(x);
  curve.y.push_back(y);
  curve.low.push_back(low);
  curve.high.push_back(high);
}

// Ends the reading and gives the table away, so it is to be called once, after the last line. A
// header without rows is no error and gives a table without curves.
TPlottedTable PlottedTableReader::Finish() {
  if (!kind_) throw std::runtime_error("empty: no table");
  // The tag holds for the file as a whole, so all of its curves are marked, wherever the line
  // stood.
  if (cutShort_)
    for (TPlotCurve& curve : table_.curves) curve.label += " (partial)";
  return std::move(table_);
}

TPlottedTable ReadPlottedTable(std::string_view text, const std::string& label) {
  PlottedTableReader reader(label);
  for (std::size_t lineNumber = 1; !text.empty(); ++lineNumber) {
    // The last line may lack its newline: then the end is the end of the text. "a\nb" gives "a"
    // and "b", and a closing newline adds no empty line.
    const std::size_t end = std::min(text.find('\n'), text.size());
    reader.Add(text.substr(0, end), lineNumber);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return reader.Finish();
}

// Prepares the texts for --find tables. With one BER, the title and the axis name it; with
// several, the axis speaks of each curve's BER and the labels carry the numbers, as in "a.csv at
// BER 0.001". The labels are changed on copies, so the tables stay as they were.
TFindFigure FindFigure(const std::vector<TPlottedTable>& tables) {
  const std::vector<std::string> bers = DistinctBers(tables);
  TFindFigure figure{
      AllCurves(tables), "SNR for BER " + ListOfBers(bers),
      bers.size() > 1 ? "SNR_p for each curve's BER (dB)" : "SNR_p for BER " + ListOfBers(bers) + " (dB)"};
  if (bers.size() > 1) {
    // Runs on across the tables, in step with the joined list of curves.
    std::size_t curve = 0;
    for (const TPlottedTable& table : tables)
      for (const std::string& ber : table.curveBers) figure.curves[curve++].label += " at BER " + ber;
  }
  return figure;
}

// Needs at least one file, since the first table decides which figure is drawn. Returns 0, or 1
// after one line on err.
int RunBerPlot(const TBerPlotRequest& request, std::ostream&, std::ostream& err) {
  try {
    // Set up before the tables are read, so a failure here comes before the long work. Commit is
    // reached only after the drawing has succeeded.
    BerOutputFile plotFile(request.plotFile);
    std::vector<TPlottedTable> tables;
    for (std::size_t i = 0; i < request.files.size(); ++i) {
      const std::string& file = request.files[i];
      tables.push_back(ReadPlottedFile(file, i < request.labels.size() ? request.labels[i] : CurveLabelOf(file)));
      // Comparing with the first table is enough: if all agree with it, they agree with one
      // another. The first one is compared with itself and passes.
      if ((tables.back().kind == TTableKind::Find) != (tables.front().kind == TTableKind::Find))
        throw std::runtime_error(QuotedForMessage(file) + " and " + QuotedForMessage(request.files.front()) +
                                 ": a --find table and a BER sweep do not go on one figure");
    }
    // For --find tables this check passes by itself, since it looks for the two kinds of sweep.
    if (!request.sameAxis) RefuseTwoSnrs(request.files, tables);
    if (tables.front().kind == TTableKind::Find) {
      const TFindFigure figure = FindFigure(tables);
      WriteRequiredSnrPlot(figure.curves, figure.title, "Normalised density Ds", figure.yLabel, plotFile,
                           TCurvesApart::EveryLook);
    } else {
      WriteBerCurvesPlot(AllCurves(tables), "Bit-error rate against SNR", XLabel(tables), YLabel(tables), plotFile,
                         TCurvesApart::EveryLook);
    }
    // The figure is complete by now, so nothing more will need the fonts.
    ReleaseFontCaches();
    plotFile.Commit();
  } catch (const std::exception& e) {
    err << "e2pr4sim: ber-plot: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}
