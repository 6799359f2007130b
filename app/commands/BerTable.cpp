/*
 * Defines the text form of a BER table and reads it back. Only the SNR and the four counts of a
 * row are data; the other columns are derived from them on writing and not read on parsing.
 * SweepIdentity describes the sweep in one line, which lets shards and resumed tables be matched
 * to it. Shard files go through WalkShardLines, which checks the three leading lines and passes
 * the rows on, and ParseBerShard then holds the rows against the points the sweep line names.
 */
#include "app/commands/BerTable.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "app/text/CsvFields.h"
#include "app/text/NumberText.h"
#include "channel/BerStatistics.h"
#include "channel/Noise.h"
#include "messages/MessageText.h"

namespace {

constexpr std::string_view kShardTag = "# e2pr4sim ber shard ";
constexpr std::string_view kSweepTag = "# sweep ";
// Also the beginning of kShardTag, so a test for this prefix accepts shards as well as whole
// sweeps.
constexpr std::string_view kWholeSweepTag = "# e2pr4sim ber";
constexpr std::string_view kCutShortTag = "# cut short after ";

// A point without any bits gives 0 rather than NaN.
double Ratio(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

// Accepts only digits that fill the field: a sign, a space, a fraction or a value beyond 64 bits
// is refused.
std::uint64_t ReadCount(std::string_view field, std::size_t lineNumber) {
  std::uint64_t value = 0;
  const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || stop != field.data() + field.size())
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + QuotedForMessage(field) + " is not a count");
  return value;
}

// Reads the field with the reader of --snr, where a single value is a range whose start is that
// value: 6.5 gives 6500.
long ReadMilliDb(std::string_view field, std::size_t lineNumber) {
  BerRequest scratch;
  if (!SetSnrRange(scratch, field).empty())
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + QuotedForMessage(field) +
                             " is not an SNR in dB");
  return scratch.snr.fromMilliDb;
}

void ReadShardTag(std::string_view line, ShardHead& head) {
  BerRequest scratch;
  if (!line.starts_with(kShardTag) || !SetShard(scratch, line.substr(kShardTag.size())).empty())
    throw std::runtime_error("line 1: not a shard of e2pr4sim ber (no '# e2pr4sim ber shard I/N')");
  head.index = scratch.shard->index;
  head.count = scratch.shard->count;
}

// Fields 0, 2, 3, 7 and 8 are the SNR, bits, bit errors, error events and threshold errors, in the
// order of kBerCsvHeader. The skipped columns follow from these, so an altered ber column has no
// effect.
BerRow ReadRow(std::string_view line, std::size_t lineNumber) {
  const std::vector<std::string_view> fields = SplitCsvFields(line);
  if (fields.size() != 11)
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) +
                             " columns, not 11");
  BerRow row;
  row.snrMilliDb = ReadMilliDb(fields[0], lineNumber);
  row.counts.bits = ReadCount(fields[2], lineNumber);
  row.counts.bitErrors = ReadCount(fields[3], lineNumber);
  row.counts.errorEvents = ReadCount(fields[7], lineNumber);
  row.counts.thresholdErrors = ReadCount(fields[8], lineNumber);
  return row;
}

// The points the sweep line names: "snr=FROM:TO:STEP ...".
std::vector<long> SweepPoints(std::string_view sweep) {
  BerRequest scratch;
  // The range ends at the first space: "snr=6:16:1 bits=1000000" gives "snr=6:16:1", and the
  // reader gets "6:16:1".
  const std::string_view range = sweep.substr(0, sweep.find(' '));
  if (!range.starts_with("snr=") || !SetSnrRange(scratch, range.substr(4)).empty())
    throw std::runtime_error("line 2: the sweep names no SNR range");
  return SnrPointsMilliDb(scratch.snr);
}

// A shard cut short at a line end, or edited, is found by its own sweep line,
// so the blame falls on the file that is wrong, not on the others.
void CheckPointsAgainstSweep(const BerShard& shard) {
  const std::vector<long> points = SweepPoints(shard.sweep);
  for (std::size_t r = 0; r < std::min(points.size(), shard.rows.size()); ++r)
    if (shard.rows[r].snrMilliDb != points[r])
      throw std::runtime_error("line " + std::to_string(r + 4) + ": " + MilliDbText(shard.rows[r].snrMilliDb) +
                               " dB, where the sweep line names " + MilliDbText(points[r]) + " dB");
  CheckShardRowCount(shard.rows.size(), points.size(), "SNR points");
}

}  // namespace

// Returns quietly when the counts agree. `points` is the wording for what is counted, such as "SNR
// points".
void CheckShardRowCount(std::size_t rows, std::size_t expected, std::string_view points) {
  const std::string counted = std::to_string(rows) + " " + std::string(points);
  if (rows < expected)
    throw std::runtime_error(counted + " of the " + std::to_string(expected) +
                             " the sweep line names: the file is cut short");
  if (rows > expected)
    throw std::runtime_error(counted + ", more than the " + std::to_string(expected) + " the sweep line names");
}

BerRow ParseBerCsvRow(std::string_view line, std::size_t lineNumber) { return ReadRow(line, lineNumber); }

const std::string_view kBerCsvHeader =
    "snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,threshold_errors,threshold_ber,bound";

// Works everything out from the SNR and the counts, so rows with equal data give equal columns
// whichever process computed them. An SNR of 6500 thousandths is passed on as 6.5 dB.
BerColumns DeriveBerColumns(const BerRow& row) {
  const double sigma = SigmaForSnrDb(static_cast<double>(row.snrMilliDb) / 1000.0);
  const TBerInterval interval = BerInterval95(row.counts);
  return {sigma,         Ratio(row.counts.bitErrors, row.counts.bits),       interval.low,
          interval.high, Ratio(row.counts.thresholdErrors, row.counts.bits), MinimumDistanceBound(sigma)};
}

// The order must match kBerCsvHeader and the field numbers in ReadRow. ShortestDecimal is used for
// the derived values, while the counts are printed in full as integers, so ReadRow gets them back
// exactly.
std::string BerCsvRow(const BerRow& row) {
  const BerColumns columns = DeriveBerColumns(row);
  const TPointCounts& c = row.counts;
  return MilliDbText(row.snrMilliDb) + "," + ShortestDecimal(columns.sigma) + "," + std::to_string(c.bits) + "," +
         std::to_string(c.bitErrors) + "," + ShortestDecimal(columns.ber) + "," + ShortestDecimal(columns.berLow) +
         "," + ShortestDecimal(columns.berHigh) + "," + std::to_string(c.errorEvents) + "," +
         std::to_string(c.thresholdErrors) + "," + ShortestDecimal(columns.thresholdBer) + "," +
         ShortestDecimal(columns.bound) + "\n";
}

std::string BerCsv(const std::vector<BerRow>& rows) {
  std::string csv(kBerCsvHeader);
  csv.push_back('\n');
  for (const BerRow& row : rows) csv += BerCsvRow(row);
  return csv;
}

// Holds the settings that decide the counts; threads and output files are left out, so runs that
// differ only in those still match. A fixed bit budget replaces the event and maximum limits,
// which do not appear then. The SNR range must stay first, because SweepPoints looks for it at the
// start.
std::string SweepIdentity(const BerRequest& request) {
  const std::string budget =
      request.bits ? "bits=" + std::to_string(*request.bits)
                   : "min-events=" + std::to_string(request.minEvents) + " max-bits=" + std::to_string(request.maxBits);
  return "snr=" + MilliDbText(request.snr.fromMilliDb) + ":" + MilliDbText(request.snr.toMilliDb) + ":" +
         MilliDbText(request.snr.stepMilliDb) + " " + budget + " frame=" + std::to_string(request.frameBits) +
         " seed=" + std::to_string(request.seed);
}

std::string SweepMetaLines(const std::optional<ShardChoice>& shard, const std::string& identity) {
  const std::string first =
      shard ? std::string(kShardTag) + std::to_string(shard->index) + "/" + std::to_string(shard->count)
            : std::string(kWholeSweepTag);
  return first + "\n" + std::string(kSweepTag) + identity + "\n";
}

std::string ShardPreamble(const BerRequest& request) {
  return request.shard ? SweepMetaLines(request.shard, SweepIdentity(request)) : std::string();
}

std::string BerMetaLines(const BerRequest& request) { return SweepMetaLines(request.shard, SweepIdentity(request)); }

// ReadResumedSweep compares this text whole, and WalkShardLines knows it by its start.
std::string CutShortLine(std::size_t finished, std::size_t points) {
  return std::string(kCutShortTag) + std::to_string(finished) + " of " + std::to_string(points) + " points\n";
}

TSweepTableFormat BerTableFormat(const BerRequest& request) {
  return {BerMetaLines(request), kBerCsvHeader, SnrPointsMilliDb(request.snr).size(),
          request.meta || request.shard.has_value()};
}

// Checks the frame of a shard file and calls readRow for the lines after the header, with line
// numbers from 4 on. The rows are handed over during the walk, so a caller must drop what it
// collected if a later line throws.
ShardHead WalkShardLines(std::string_view text, std::string_view header,
                         const std::function<void(std::string_view line, std::size_t lineNumber)>& readRow) {
  ShardHead head;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // A last line without its newline may be a number cut in half, such as 12 out of 1234, which
    // would still parse.
    if (end == std::string_view::npos) throw std::runtime_error("the last line is not ended: the file is cut short");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    ++lineNumber;
    if (lineNumber == 1) {
      ReadShardTag(line, head);
    } else if (lineNumber == 2) {
      if (!line.starts_with(kSweepTag)) throw std::runtime_error("line 2: no '# sweep ...' line");
      head.sweep = std::string(line.substr(kSweepTag.size()));
    } else if (lineNumber == 3) {
      if (line != header) throw std::runtime_error("line 3: not the header of the BER table");
    } else if (line.starts_with(kCutShortTag)) {
      // substr(2) drops the "# ", so the message reads "the sweep was cut short after 4 of 11
      // points".
      throw std::runtime_error("the sweep was " + std::string(line.substr(2)) +
                               ": finish it with ber --resume on this file");
    } else {
      readRow(line, lineNumber);
    }
  }
  // An empty file ends up here too, since the loop never ran. A header without rows passes and is
  // left to the row count check.
  if (lineNumber < 3) throw std::runtime_error("the file is cut short before the table");
  return head;
}

BerShard ParseBerShard(std::string_view text) {
  BerShard shard;
  const ShardHead head = WalkShardLines(text, kBerCsvHeader, [&](std::string_view line, std::size_t lineNumber) {
    shard.rows.push_back(ReadRow(line, lineNumber));
  });
  shard.index = head.index;
  shard.count = head.count;
  shard.sweep = head.sweep;
  // Needs both the rows and the sweep line, so it comes after the head has been copied.
  CheckPointsAgainstSweep(shard);
  return shard;
}
