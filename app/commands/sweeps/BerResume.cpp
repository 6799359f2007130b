#include "app/commands/sweeps/BerResume.h"

#include <algorithm>

#include "app/files/BoundedTextFile.h"
#include "messages/MessageText.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start != text.size()) throw std::runtime_error("the last line is not ended");
  return lines;
}

// A field of a row prints in at most this many bytes: a count (20 digits), a
// number in its shortest form ("-2.2250738585072014e-308"), a shape or a
// density. Only a target's name may be longer, and the sweep line lists those.
constexpr std::size_t kLongestNumberField = 24;

// The longest line a table of the sweep may hold: its meta lines, its header, a row of widest fields.
std::size_t LongestLine(const TSweepTableFormat& format) {
  const std::vector<std::string> meta = Lines(format.metaLines);
  std::size_t longest = format.header.size(), widestField = kLongestNumberField;
  for (const std::string& line : meta) longest = std::max(longest, line.size());
  for (const TTargetChoice& target : ReadTableSweep(meta.at(0), meta.at(1)).density.targets)
    widestField = std::max(widestField, target.name.size());
  const auto fields = static_cast<std::size_t>(std::count(format.header.begin(), format.header.end(), ',')) + 1;
  return std::max(longest, fields * (widestField + 1));
}

// The table's lines without their ends, read within the bounds of the
// sweep's table: its meta lines, its header, a row a point and the cut-short
// line. A file past them (an endless one) is refused as soon as it passes.
std::vector<std::string> ReadTableLines(const TSweepTableFormat& format, const std::string& file) {
  const TTextBounds bounds{LongestLine(format), format.points + 4, "a table of this sweep"};
  BoundedTextFile text(file, bounds);
  std::vector<std::string> lines;
  std::string_view line;
  while (text.NextLine(line)) {
    if (!text.LineEnded()) throw std::runtime_error("the last line is not ended");
    lines.emplace_back(line);
  }
  return lines;
}

// The first line that differs from what this sweep writes, in words.
void CheckSameSweep(const std::vector<std::string>& lines, const std::string& metaLines) {
  const std::vector<std::string> expected = Lines(metaLines);
  if (lines.size() < 2 || !lines[0].starts_with(kWholeSweepTag) || !lines[1].starts_with(kSweepTag))
    throw std::runtime_error(std::string(kNoSweepLine));
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (lines[i] != expected[i])
      throw std::runtime_error("another sweep made it ('" + EscapedForMessage(lines[i]) + "', where this one is '" +
                               expected[i] + "')");
}

}  // namespace

BerRequest WithResumeTarget(BerRequest request) {
  if (request.resumeFile.empty()) return request;
  if (request.outFile.empty()) request.outFile = request.resumeFile;
  request.meta = true;
  return request;
}

std::string ResumeRefusal(const std::string& file, std::string_view why) {
  return "--resume " + QuotedForMessage(file) + ": " + std::string(why);
}

TResumedLines ReadResumedLines(const TSweepTableFormat& format, const std::string& file) {
  const std::vector<std::string> lines = ReadTableLines(format, file);
  CheckSameSweep(lines, format.metaLines);
  const std::size_t headerLine = Lines(format.metaLines).size();
  if (lines.size() <= headerLine || lines[headerLine] != format.header)
    throw std::runtime_error("line " + std::to_string(headerLine + 1) + ": not the header of the table");
  TResumedLines resumed;
  resumed.sweep = ReadTableSweep(lines[0], lines[1]);
  resumed.firstLineNumber = headerLine + 2;
  std::size_t next = headerLine + 1;
  for (; next < lines.size() && !lines[next].starts_with("#"); ++next) {
    if (resumed.rows.size() == format.points)
      throw std::runtime_error("line " + std::to_string(next + 1) + ": more rows than the sweep's " +
                               std::to_string(format.points) + " points");
    resumed.rows.push_back(lines[next]);
  }
  std::string cutShort = CutShortLine(resumed.rows.size(), format.points);
  cutShort.pop_back();
  const bool cutShortLine = next < lines.size() && lines[next] == cutShort;
  if (next + (cutShortLine ? 1 : 0) != lines.size())
    throw std::runtime_error("line " + std::to_string(next + 1) + ": not a row, nor '" + cutShort + "'");
  return resumed;
}
