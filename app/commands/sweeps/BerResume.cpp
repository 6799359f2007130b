#include "app/commands/sweeps/BerResume.h"

#include <fstream>

#include "messages/MessageText.h"

namespace {

// A table of at most kMaxSnrPoints rows (or of a recording sweep's points) is far below this.
constexpr std::streamsize kMaxTableBytes = 1 << 22;

std::string ReadTable(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read it");
  std::string text(static_cast<std::size_t>(kMaxTableBytes) + 1, '\0');
  in.read(text.data(), kMaxTableBytes + 1);
  if (in.bad()) throw std::runtime_error("cannot read it");
  if (in.gcount() > kMaxTableBytes) throw std::runtime_error("larger than any table of ber");
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start != text.size()) throw std::runtime_error("the last line is not ended");
  return lines;
}

// The first line that differs from what this sweep writes, in words.
void CheckSameSweep(const std::vector<std::string>& lines, const std::string& metaLines) {
  const std::vector<std::string> expected = Lines(metaLines);
  if (lines.size() < 2 || !lines[0].starts_with(kWholeSweepTag) || !lines[1].starts_with(kSweepTag))
    throw std::runtime_error("it does not say which sweep made it (no '# sweep' line: write it with --meta)");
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
  const std::vector<std::string> lines = Lines(ReadTable(file));
  CheckSameSweep(lines, format.metaLines);
  const std::size_t headerLine = Lines(format.metaLines).size();
  if (lines.size() <= headerLine || lines[headerLine] != format.header)
    throw std::runtime_error("line " + std::to_string(headerLine + 1) + ": not the header of the table");
  TResumedLines resumed;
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
