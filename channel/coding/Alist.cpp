/*
 * Parses the text of a parity-check matrix that lists its ones twice, by column and by row, and
 * refuses it unless both agree. ParseAlist pulls lines through one TLineReader in a fixed order:
 * sizes, largest degrees, column degrees, row degrees, column lists, row lists. Fail names the
 * line last read, so a check on a line has to run before the next read. The result is built from
 * the row lists, and the column lists serve as a cross-check.
 */
#include "channel/coding/Alist.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace {

// The text's lines, numbered from 1, each read as whole numbers.
class TLineReader {
 public:
  explicit TLineReader(std::string_view text) : text_(text) {}

  // The next line's numbers (blank lines are skipped); throws when the text ends.
  std::vector<long> Next(std::string_view what) {
    // Blank lines are passed over but still counted, so messages give the line's true place in the
    // text.
    while (start_ < text_.size()) {
      const std::size_t end = std::min(text_.find('\n', start_), text_.size());
      const std::string_view line = text_.substr(start_, end - start_);
      // After a last line without a newline this is one past the end, hence the clamp in HasMore.
      start_ = end + 1;
      ++number_;
      std::vector<long> values = Numbers(line);
      if (!values.empty()) return values;
    }
    throw TAlistError(std::string("line ") + std::to_string(number_ + 1) + ": the file ends before " +
                      std::string(what));
  }
  [[noreturn]] void Fail(const std::string& fault) const {
    throw TAlistError(std::string("line ") + std::to_string(number_) + ": " + fault);
  }
  std::size_t Line() const { return number_; }
  // Whether anything but blanks is left.
  bool HasMore() const {
    return text_.find_first_not_of(" \t\r\n", std::min(start_, text_.size())) != std::string_view::npos;
  }

 private:
  std::vector<long> Numbers(std::string_view line) const {
    std::vector<long> values;
    std::size_t at = 0;
    while (true) {
      at = line.find_first_not_of(" \t\r", at);
      if (at == std::string_view::npos) return values;
      long value = 0;
      // from_chars takes a minus sign but no plus, so -1 gets through to the range checks while +1
      // is refused; 3.5 stops at the point and fails the test for a blank after the number.
      const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), value);
      const std::size_t used = static_cast<std::size_t>(end - line.data());
      if (error != std::errc() || (used < line.size() && line[used] != ' ' && line[used] != '\t' && line[used] != '\r'))
        Fail(std::string("\"") +
             std::string(line.substr(at, std::min<std::size_t>(line.find_first_of(" \t\r", at), line.size()) - at)) +
             "\" is not a whole number");
      values.push_back(value);
      at = used;
    }
  }

  std::string_view text_;
  std::size_t start_ = 0;
  std::size_t number_ = 0;
};

std::vector<long> Exactly(TLineReader& reader, std::size_t count, std::string_view what) {
  std::vector<long> values = reader.Next(what);
  if (values.size() != count)
    reader.Fail(std::string(what) + " needs " + std::to_string(count) + " numbers, not " +
                std::to_string(values.size()));
  return values;
}

void CheckRange(TLineReader& reader, long value, long low, long high, std::string_view what) {
  if (value < low || value > high)
    reader.Fail(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + " ... " +
                std::to_string(high));
}

// The lists of one side: `count` lines, line i with degrees[i] indices in 1 ... other, then zeros up to `largest`.
std::vector<std::vector<int>> ReadLists(TLineReader& reader, const std::vector<long>& degrees, long largest, long other,
                                        std::string_view side, std::string_view member,
                                        std::vector<std::size_t>& lines) {
  std::vector<std::vector<int>> lists;
  lists.reserve(degrees.size());
  for (std::size_t i = 0; i < degrees.size(); ++i) {
    const std::string what = std::string(side) + " " + std::to_string(i + 1) + "'s list";
    const std::vector<long> values = reader.Next(what);
    // Kept for ParseAlist, which compares the columns when the reader has already moved on.
    lines.push_back(reader.Line());
    const auto degree = static_cast<std::size_t>(degrees[i]);
    // Padding is optional: with degree 2 and largest 3, both "1 4" and "1 4 0" give {0, 3}. A list
    // of degree 0 has to be written as zeros, since Next skips a blank line.
    if (values.size() != degree && values.size() != static_cast<std::size_t>(largest))
      reader.Fail(what + " has " + std::to_string(values.size()) + " numbers; its degree is " + std::to_string(degree));
    std::vector<int> list;
    for (std::size_t j = 0; j < values.size(); ++j) {
      if (j >= degree) {
        if (values[j] != 0) reader.Fail(what + " has more than its degree " + std::to_string(degree) + " entries");
        continue;
      }
      // The low limit of 1 also refuses a zero that comes before the degree is reached.
      CheckRange(reader, values[j], 1, other, std::string(member));
      list.push_back(static_cast<int>(values[j] - 1));
    }
    // Sorting brings repeats side by side and lets ParseAlist compare lists whatever order the
    // file gives.
    std::ranges::sort(list);
    if (std::ranges::adjacent_find(list) != list.end())
      reader.Fail(what + " names a " + std::string(member) + " twice");
    lists.push_back(std::move(list));
  }
  return lists;
}

}  // namespace

TParityCheck ParseAlist(std::string_view text) {
  TLineReader reader(text);
  const std::vector<long> sizes = Exactly(reader, 2, "n and m");
  // n and m are bounded before they set a list's length or are cast to int.
  CheckRange(reader, sizes[0], 1, kLargestAlistSide, "n");
  CheckRange(reader, sizes[1], 1, kLargestAlistSide, "m");
  const long n = sizes[0], m = sizes[1];
  const std::vector<long> largest = Exactly(reader, 2, "the largest column and row degrees");
  CheckRange(reader, largest[0], 0, m, "the largest column degree");
  CheckRange(reader, largest[1], 0, n, "the largest row degree");

  const std::vector<long> columnDegrees = Exactly(reader, static_cast<std::size_t>(n), "the column degrees");
  for (const long degree : columnDegrees) CheckRange(reader, degree, 0, largest[0], "a column degree");
  // With each degree already at most the stated largest, finding one equal to it proves the figure
  // is the true maximum.
  if (std::ranges::find(columnDegrees, largest[0]) == columnDegrees.end() && n > 0)
    reader.Fail(std::string("no column has the largest column degree ") + std::to_string(largest[0]));
  const std::vector<long> rowDegrees = Exactly(reader, static_cast<std::size_t>(m), "the row degrees");
  for (const long degree : rowDegrees) CheckRange(reader, degree, 0, largest[1], "a row degree");
  if (std::ranges::find(rowDegrees, largest[1]) == rowDegrees.end())
    reader.Fail(std::string("no row has the largest row degree ") + std::to_string(largest[1]));

  long columnEdges = 0, rowEdges = 0;
  for (const long degree : columnDegrees) columnEdges += degree;
  for (const long degree : rowDegrees) rowEdges += degree;
  // Each one of the matrix counts once in its column and once in its row, so the sums must agree;
  // this catches a mismatch before the lists are read.
  if (columnEdges != rowEdges)
    reader.Fail(std::string("the row degrees add up to ") + std::to_string(rowEdges) + " but the column degrees to " +
                std::to_string(columnEdges));

  std::vector<std::size_t> columnLines, rowLines;
  const std::vector<std::vector<int>> columns =
      ReadLists(reader, columnDegrees, largest[0], m, "column", "check", columnLines);
  const std::vector<std::vector<int>> rows = ReadLists(reader, rowDegrees, largest[1], n, "row", "variable", rowLines);
  if (reader.HasMore()) {
    // HasMore does not move the reader, so this reads on to the stray line for Fail to name it.
    reader.Next("");
    reader.Fail("text follows the last row's list");
  }

  TParityCheck h = ParityCheckFromRows(static_cast<int>(n), rows);
  // Equal totals do not prove equal entries, so each list read is set against the column derived
  // from the rows; the first that differs is reported with its own line.
  for (std::size_t v = 0; v < columns.size(); ++v)
    if (h.columns[v] != columns[v])
      throw TAlistError(std::string("line ") + std::to_string(columnLines[v]) + ": column " + std::to_string(v + 1) +
                        "'s list disagrees with the row lists");
  return h;
}
