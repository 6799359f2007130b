/*
 * Reads the tables of earlier ber runs back into curves and draws them on one figure. RunBerPlot
 * opens the figure's file, then passes each table's text to ReadPlottedTable, which recognises the
 * kind of table by its header line and splits the rows into curves by the kind's group columns.
 * The curves of the tables are joined in file order, and the kinds present choose the axis labels.
 * Errors travel as exceptions, gaining a line number and then a file name on the way up, and end
 * as one line on err.
 */
#include "app/commands/BerPlotCommand.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/commands/BerPlot.h"
#include "app/commands/BerRequest.h"
#include "app/commands/BerTable.h"
#include "app/commands/DensityBerTable.h"
#include "app/text/CsvFields.h"
#include "messages/MessageText.h"

namespace {

// The whole field must be a number: from_chars stops at the first character it cannot use, so
// "1.5x" is refused because stop falls short of the end. It also ignores the locale, so the
// decimal point is always a dot.
double Number(std::string_view field, std::size_t lineNumber) {
  double value = 0;
  const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || stop != field.data() + field.size())
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + QuotedForMessage(field) +
                             " is not a number");
  return value;
}

// How to read one kind of table: the exact header that identifies it and the names of the columns
// that supply the curves. The names must occur in that header, because ColumnOf does not report a
// missing one.
struct TKindColumns {
  TTableKind kind;
  std::string_view header;
  std::vector<std::string_view> group;  // the columns that tell the curves apart
  std::string_view x, y, low, high;
};

// A recording sweep has SNR on the x axis, so density tells its curves apart; a find table has
// density on the x axis, so it must not be in the group, or each density would become a curve of
// its own.
const TKindColumns kKinds[] = {
    {TTableKind::IdealSweep, kBerCsvHeader, {}, "snr_db", "ber", "ber_low", "ber_high"},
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
};

// Gives the position of a column counted from 0. A name that is not in the header gives the number
// of columns, one past the last valid index.
std::size_t ColumnOf(std::string_view header, std::string_view name) {
  const std::vector<std::string_view> names = SplitCsvFields(header);
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// How a column's value names a curve: "Ds 2.5", "15 taps", "jitter 0.05", "epr4".
std::string ValueName(std::string_view column, std::string_view value) {
  std::string name(value);
  if (column == "density") name.insert(0, "Ds ");
  if (column == "taps") name.append(" taps");
  if (column == "jitter") name.insert(0, "jitter ");
  return name;
}

// Names the curve a row belongs to; rows with equal names land on the same curve. Density 2.5,
// target epr4, taps 15 and jitter 0 add "Ds 2.5 epr4 15 taps": a jitter of exactly "0" is left out
// to keep the legend short. An ideal sweep has no group columns, so its name is empty.
std::string GroupName(const TKindColumns& kind, const std::vector<std::string_view>& fields, std::string_view header) {
  std::string name;
  for (const std::string_view column : kind.group) {
    const std::string_view value = fields[ColumnOf(header, column)];
    if (column == "jitter" && value == "0") continue;
    if (!name.empty()) name.push_back(' ');
    name.append(ValueName(column, value));
  }
  return name;
}

std::string ReadWholeFile(const std::string& file) {
  // Opening a folder as a stream can succeed on some systems and fail only on reading, so it is
  // refused by name first.
  if (std::filesystem::is_directory(file)) throw std::runtime_error("cannot read it: it is a folder");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // For an empty file this sets the fail bit of text, not of in, so the result is an empty string
  // and ReadPlottedTable reports that there is no table.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) throw std::runtime_error(std::string("cannot read it: ") + std::strerror(errno));
  return text.str();
}

bool Holds(const std::vector<TPlottedTable>& tables, TTableKind kind) {
  return std::any_of(tables.begin(), tables.end(), [kind](const TPlottedTable& t) { return t.kind == kind; });
}

// The ideal channel's rate is of user bits, a recording channel's of channel bits.
std::string YLabel(const std::vector<TPlottedTable>& tables) {
  const bool ideal = Holds(tables, TTableKind::IdealSweep), recording = Holds(tables, TTableKind::RecordingSweep);
  if (ideal && recording) return "Bit-error rate (recorded: channel bits; ideal: user bits)";
  return ideal ? "Bit-error rate" : "Channel-bit error rate";
}

// Both kinds share the x axis though their SNR is defined differently, so a mixed figure spells
// out both definitions.
std::string XLabel(const std::vector<TPlottedTable>& tables) {
  const bool ideal = Holds(tables, TTableKind::IdealSweep), recording = Holds(tables, TTableKind::RecordingSweep);
  if (ideal && recording)
    return "SNR (dB): SNR_p = 10 log10(Vp\u00b2/\u03c3\u00b2) recorded, 10 log10(2.5/\u03c3\u00b2) ideal";
  return ideal ? "SNR = 10 log10(2.5 / \u03c3\u00b2) (dB)" : "SNR_p = 10 log10(Vp\u00b2/\u03c3\u00b2) (dB)";
}

}  // namespace

// Borrows the reader of ber's own --plot through a scratch request, so both commands accept the
// same names. The request is unchanged when the text is refused.
std::string SetBerPlotFile(TBerPlotRequest& request, std::string_view text) {
  BerRequest scratch;
  if (std::string error = SetPlotFile(scratch, text); !error.empty()) return error;
  request.plotFile = scratch.plotFile;
  return {};
}

std::string AddBerPlotLabel(TBerPlotRequest& request, std::string_view text) {
  request.labels.emplace_back(text);
  return {};
}

// Fewer labels than files is fine: RunBerPlot names the remaining files' curves by their file
// names.
std::string CheckBerPlotRequest(const TBerPlotRequest& request) {
  if (request.labels.size() > request.files.size())
    return std::to_string(request.labels.size()) + " labels for " + std::to_string(request.files.size()) +
           " files: --label names one file each";
  return {};
}

// Takes the first line that is not a comment as the header and each later one as a row. Comment
// lines are skipped wherever they stand but still counted, so the line numbers in messages match
// the file.
TPlottedTable ReadPlottedTable(std::string_view text, const std::string& label) {
  TPlottedTable table;
  const TKindColumns* kind = nullptr;
  std::string_view header;
  std::map<std::string, std::size_t> curveOf;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    // The last line may lack its newline: find then gives npos, end becomes the remaining size,
    // and the clamp below keeps remove_prefix within the text. For "ab" left over, end is 2 and 2
    // characters are removed, not 3.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNumber;
    if (line.starts_with("#")) continue;
    if (!kind) {
      for (const TKindColumns& candidate : kKinds)
        if (line == candidate.header) kind = &candidate;
      if (!kind) throw std::runtime_error("line " + std::to_string(lineNumber) + ": not the header of a ber table");
      header = line;
      table.kind = kind->kind;
      continue;
    }
    const std::vector<std::string_view> fields = SplitCsvFields(line);
    if (fields.size() != SplitCsvFields(header).size())
      throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) +
                               " columns, not " + std::to_string(SplitCsvFields(header).size()));
    const std::string group = GroupName(*kind, fields, header);
    // The first row of a group opens its curve, so curves keep the order of first appearance, and
    // the rows of a group need not be adjacent.
    if (!curveOf.contains(group)) {
      curveOf[group] = table.curves.size();
      table.curves.push_back({group.empty() ? label : label + ": " + group, {}, {}, {}, {}});
    }
    TPlotCurve& curve = table.curves[curveOf[group]];
    curve.x.push_back(Number(fields[ColumnOf(header, kind->x)], lineNumber));
    curve.y.push_back(Number(fields[ColumnOf(header, kind->y)], lineNumber));
    curve.low.push_back(Number(fields[ColumnOf(header, kind->low)], lineNumber));
    curve.high.push_back(Number(fields[ColumnOf(header, kind->high)], lineNumber));
    if (kind->kind == TTableKind::Find) table.findBer = std::string(fields[ColumnOf(header, "ber")]);
  }
  if (!kind) throw std::runtime_error("empty: no table");
  return table;
}

int RunBerPlot(const TBerPlotRequest& request, std::ostream&, std::ostream& err) {
  try {
    // Opened before any table is read, so a target that cannot be written fails at once. Until
    // Commit at the end, an exception leaves a regular file under that name as it was.
    BerOutputFile plotFile(request.plotFile);
    std::vector<TPlottedTable> tables;
    std::vector<TPlotCurve> curves;
    for (std::size_t i = 0; i < request.files.size(); ++i) {
      const std::string& file = request.files[i];
      const std::string label =
          i < request.labels.size() ? request.labels[i] : std::filesystem::path(file).filename().string();
      try {
        tables.push_back(ReadPlottedTable(ReadWholeFile(file), label));
      } catch (const std::runtime_error& e) {
        // ReadPlottedTable knows only line numbers; the file name is added here, where it is
        // known.
        throw std::runtime_error(file + ": " + e.what());
      }
      // Comparing with the first table is enough: once each file agrees with it, they all agree.
      // Ideal and recording sweeps both count as not Find and may be mixed.
      if ((tables.back().kind == TTableKind::Find) != (tables.front().kind == TTableKind::Find))
        throw std::runtime_error(file + " and " + request.files.front() +
                                 ": a --find table and a BER sweep do not go on one figure");
      curves.insert(curves.end(), tables.back().curves.begin(), tables.back().curves.end());
    }
    if (tables.front().kind == TTableKind::Find)
      WriteRequiredSnrPlot(curves, "SNR for BER " + tables.front().findBer, "Normalised density Ds",
                           "SNR_p for BER " + tables.front().findBer + " (dB)", plotFile);
    else WriteBerCurvesPlot(curves, "Bit-error rate against SNR", XLabel(tables), YLabel(tables), plotFile);
    ReleaseFontCaches();
    plotFile.Commit();
  } catch (const std::exception& e) {
    err << "e2pr4sim: ber-plot: " << EscapedForMessage(e.what()) << '\n';
    return 1;
  }
  return 0;
}
