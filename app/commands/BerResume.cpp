/*
 * Reads the table of an interrupted sweep so that the sweep can go on after its last finished
 * point. The text is split into lines, the two lines naming the sweep are compared with those this
 * request would write, and the rows must then be the first points of the sweep in order. A closing
 * cut-short line is accepted only if its counts agree with the rows. Errors inside are plain
 * reasons; ReadResumedSweep puts the option and file name before them.
 */
#include "app/commands/BerResume.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/text/MessageText.h"

namespace {

// A table of at most kMaxSnrPoints rows is far below this.
constexpr std::streamsize kMaxTableBytes = 1 << 22;

std::string ReadTable(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read it");
  // One byte more than the limit is asked for: getting 4194305 bytes proves the file too large
  // without reading the rest. A shorter file ends in eof and fail, not bad, so it passes the check
  // below.
  std::string text(static_cast<std::size_t>(kMaxTableBytes) + 1, '\0');
  in.read(text.data(), kMaxTableBytes + 1);
  if (in.bad()) throw std::runtime_error("cannot read it");
  if (in.gcount() > kMaxTableBytes) throw std::runtime_error("larger than any table of ber");
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// Splits at newlines and drops them. A text that does not end with one is refused, since its last
// row may be half written and still look valid.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start != text.size()) throw std::runtime_error("the last line is not ended");
  return lines;
}

// The first line that differs from what this sweep writes, in words.
void CheckSameSweep(const std::vector<std::string>& lines, const BerRequest& request) {
  const std::vector<std::string> expected = Lines(BerMetaLines(request));
  if (lines.size() < 2 || !lines[0].starts_with("# e2pr4sim ber") || !lines[1].starts_with("# sweep "))
    throw std::runtime_error("it does not say which sweep made it (no '# sweep' line: write it with --meta)");
  // BerMetaLines gives exactly two lines, and lines has been found to hold at least two, so the
  // index stays in range.
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (lines[i] != expected[i])
      throw std::runtime_error("another sweep made it ('" + EscapedForMessage(lines[i]) + "', where this one is '" +
                               expected[i] + "')");
}

}  // namespace

BerSweepTable ReadResumedSweep(const BerRequest& request, const std::string& file) {
  try {
    const std::vector<std::string> lines = Lines(ReadTable(file));
    CheckSameSweep(lines, request);
    if (lines.size() < 3 || lines[2] != kBerCsvHeader) throw std::runtime_error("line 3: not the header of the table");
    const std::vector<long> points = SnrPointsMilliDb(request.snr);
    BerSweepTable table;
    // Index from 0 of the first row, after the two sweep lines and the header; messages add 1 to
    // give the line number.
    std::size_t next = 3;
    for (; next < lines.size() && !lines[next].starts_with("#"); ++next) {
      const BerRow row = ParseBerCsvRow(lines[next], next + 1);
      const std::size_t point = table.rows.size();
      if (point >= points.size() || row.snrMilliDb != points[point])
        throw std::runtime_error("line " + std::to_string(next + 1) + ": not the sweep's point " +
                                 std::to_string(point + 1));
      table.rows.push_back(row);
      table.lines.push_back(lines[next] + "\n");
    }
    // The cut-short line is optional but must fit: after 4 rows of 11 points only "# cut short
    // after 4 of 11 points" will do.
    const bool cutShortLine =
        next < lines.size() && lines[next] + "\n" == CutShortLine(table.rows.size(), points.size());
    if (next + (cutShortLine ? 1 : 0) != lines.size()) {
      std::string cutShort = CutShortLine(table.rows.size(), points.size());
      cutShort.pop_back();
      throw std::runtime_error("line " + std::to_string(next + 1) + ": not a row, nor '" + cutShort + "'");
    }
    return table;
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("--resume " + QuotedForMessage(file) + ": " + e.what());
  }
}
