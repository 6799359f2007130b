/*
 * Reads the text of one shard's table into a TSweepShard and refuses it unless it is complete and
 * fits its own sweep line. The text is walked once, line by line, which checks the fixed lines and
 * collects the rows together with their original text. Then the sweep line is read back into
 * requests, from which the expected points are worked out. The rows must match those points in
 * number and order before each is checked by itself.
 */
#include "app/commands/sweeps/SweepShard.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "app/commands/sweeps/BerTable.h"
#include "app/commands/sweeps/IdealTargetBerTable.h"
#include "app/commands/sweeps/SweepPoints.h"
#include "app/commands/sweeps/SweepRowCheck.h"
#include "messages/MessageText.h"

namespace {

void ReadShardTag(std::string_view line, TSweepShard& shard) {
  line = WithoutVersion(line);
  // SetShard fills in a whole BerRequest, of which only the shard is kept. An empty answer means
  // that it was read, so the shard can be taken from it below.
  BerRequest scratch;
  if (!line.starts_with(kShardTag) || !SetShard(scratch, line.substr(kShardTag.size())).empty())
    throw std::runtime_error("line 1: not a shard of e2pr4sim ber (no '# e2pr4sim ber shard I/N')");
  shard.index = scratch.shard->index;
  shard.count = scratch.shard->count;
}

// The shard's lines walked: the first three read and checked, every further line handed to readRow.
void WalkShardLines(std::string_view text, std::string_view header, TSweepShard& shard,
                    const std::function<void(std::string_view line, std::size_t lineNumber)>& readRow) {
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Each line must have its line end, the last included. A row cut in its last number, say 0.012
    // to 0.01, could otherwise still be read as a row.
    if (end == std::string_view::npos) throw std::runtime_error("the last line is not ended: the file is cut short");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    ++lineNumber;
    if (lineNumber == 1) {
      ReadShardTag(line, shard);
    } else if (lineNumber == 2) {
      if (!line.starts_with(kSweepTag)) throw std::runtime_error("line 2: no '# sweep ...' line");
      shard.sweep = std::string(line.substr(kSweepTag.size()));
    } else if (lineNumber == 3) {
      // The header is compared before any row is handed on, so readRow sees only lines that stand
      // under the expected columns.
      if (line != header) throw std::runtime_error("line 3: not the header of the BER table");
    } else if (line.starts_with(kCutShortTag)) {
      // Dropping the leading "# " lets the line complete the sentence: "the sweep was cut short
      // after 3 of 8 points".
      throw std::runtime_error("the sweep was " + std::string(line.substr(2)) +
                               ": finish it with ber --resume on this file");
    } else {
      readRow(line, lineNumber);
    }
  }
  // An empty text comes here too, with no line counted.
  if (lineNumber < 3) throw std::runtime_error("the file is cut short before the table");
}

// "11 dB", or on a recording channel "Ds 2.5 pr4 at 14 dB".
std::string PointText(const std::optional<TRecordingPlace>& recording, long snrMilliDb) {
  const std::string snr = MilliDbText(snrMilliDb) + " dB";
  return recording ? "Ds " + MilliDbText(recording->densityMilli) + " " + recording->target + " at " + snr : snr;
}

void CheckShardRowCount(std::size_t rows, std::size_t expected, std::string_view points) {
  const std::string counted = std::to_string(rows) + " " + std::string(points);
  if (rows < expected)
    throw std::runtime_error(counted + " of the " + std::to_string(expected) +
                             " the sweep line names: the file is cut short");
  if (rows > expected)
    throw std::runtime_error(counted + ", more than the " + std::to_string(expected) + " the sweep line names");
}

// The rows' points, then each row against its sweep and its own counts.
void CheckRowsAgainstSweepLine(const TSweepShard& shard, const TSweepColumns<TSweepRow>& columns,
                               const TTableSweep& sweep, const std::vector<std::string_view>& lines) {
  const std::vector<TSweepPoint> points = SweepPointsOf(sweep.ber, sweep.density);
  // Only the rows that have a point are compared, and this goes before the count: a row missing in
  // the middle is reported at the line where the order breaks, and a row missing at the end by the
  // count below.
  for (std::size_t r = 0; r < std::min(points.size(), shard.rows.size()); ++r) {
    const TSweepRow& row = shard.rows[r];
    const TSweepPoint& point = points[r];
    if (!IsAtPoint(row, point))
      throw std::runtime_error("line " + std::to_string(r + 4) + ": " + PointText(row.recording, row.snrMilliDb) +
                               ", where the sweep line names " + PointText(point.recording, point.snrMilliDb));
  }
  CheckShardRowCount(shard.rows.size(), points.size(), sweep.density.channel ? "points" : "SNR points");
  // The row's own text is passed along with it, as the check compares what was written and not
  // only what was read.
  for (std::size_t r = 0; r < shard.rows.size(); ++r) CheckSweepRow(sweep, columns, shard.rows[r], lines[r], r + 4);
}

}  // namespace

TSweepShard ParseSweepShard(const TSweepColumns<TSweepRow>& columns, std::string_view text) {
  TSweepShard shard;
  std::vector<std::string_view> lines;
  // Rows and lines grow together, so one index serves both. The lines are views into `text`, which
  // must outlive them; the shard returned holds none of them.
  WalkShardLines(text, columns.header, shard, [&](std::string_view line, std::size_t lineNumber) {
    shard.rows.push_back(columns.read(line, lineNumber));
    lines.push_back(line);
  });
  const TTableSweep sweep = ReadTableSweep(text.substr(0, text.find('\n')), std::string(kSweepTag) + shard.sweep);
  // On the ideal channel the sweep line decides which of the two headers is due, so a table of
  // targets under a sweep line without targets is refused, and the other way round.
  const std::string_view header = sweep.density.channel             ? columns.header
                                  : sweep.density.idealTargetsGiven ? kIdealTargetBerCsvHeader
                                                                    : kBerCsvHeader;
  if (header != columns.header || (sweep.density.channel && columns.header == kIdealTargetBerCsvHeader))
    throw std::runtime_error("line 2: the sweep line is not of the table's channel");
  CheckRowsAgainstSweepLine(shard, columns, sweep, lines);
  return shard;
}

// Skips two lines and compares the third, without checking what the first two say. A text with
// fewer than two line ends is no match, while the third line may lack its own.
bool IsShardWithHeader(std::string_view text, std::string_view header) {
  for (int line = 0; line < 2; ++line) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    text.remove_prefix(end + 1);
  }
  return text.substr(0, text.find('\n')) == header;
}
