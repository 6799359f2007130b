#pragma once
// The table of a BER sweep as CSV, one row a SNR point:
//   snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,threshold_errors,threshold_ber,bound
// Every column follows from the point's SNR and counts by the same code, and
// numbers print in their shortest exact form, so the same counts give the
// same bytes on any thread count and after merging shards.
//
// A shard's table starts with two comment lines that name the sweep and the
// shard, so that ber-merge adds up only shards of one sweep:
//   # e2pr4sim ber shard I/N
//   # sweep snr=FROM:TO:STEP bits=N frame=L seed=S

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/BerRequest.h"
#include "app/commands/SweepTable.h"
#include "channel/ber/PointRunner.h"

struct BerRow {
  long snrMilliDb = 0;
  TPointCounts counts;
};

extern const std::string_view kBerCsvHeader;

// The header line and a line for each row.
std::string BerCsv(const std::vector<BerRow>& rows);
std::string BerCsvRow(const BerRow& row);

// The columns derived from a row's counts.
struct BerColumns {
  double sigma, ber, berLow, berHigh, thresholdBer, bound;
};
BerColumns DeriveBerColumns(const BerRow& row);

// The sweep a shard belongs to: everything but the shard's index.
std::string SweepIdentity(const BerRequest& request);
std::string ShardPreamble(const BerRequest& request);
// The two lines that say how a table was made: a shard's preamble, or
//   # e2pr4sim ber
//   # sweep snr=FROM:TO:STEP bits=N frame=L seed=S
std::string BerMetaLines(const BerRequest& request);
// The two lines of a sweep named `identity`: a shard's preamble, or "# e2pr4sim ber" and "# sweep IDENTITY".
std::string SweepMetaLines(const std::optional<ShardChoice>& shard, const std::string& identity);
// The last line of a table whose sweep was stopped before its end:
//   # cut short after N of M points
std::string CutShortLine(std::size_t finished, std::size_t points);

// The table of the sweep `request` asks for, as it runs.
TSweepTableFormat BerTableFormat(const BerRequest& request);

// A row line of the table (without its line end) read back; throws
// std::runtime_error naming the line.
BerRow ParseBerCsvRow(std::string_view line, std::size_t lineNumber);

// A shard file's lines walked: its first line (the shard), its second (the
// sweep) and its third (`header`) read and checked, every further line handed
// to readRow with its number. A line "# cut short after ..." is refused: the
// shard is to be finished with ber --resume first. Throws std::runtime_error
// naming the line that is wrong.
struct ShardHead {
  std::uint64_t index = 0, count = 0;
  std::string sweep;
};
// A shard whose rows are fewer or more than the points its sweep line names
// throws std::runtime_error: `points` names them ("SNR points", "points").
void CheckShardRowCount(std::size_t rows, std::size_t expected, std::string_view points);
ShardHead WalkShardLines(std::string_view text, std::string_view header,
                         const std::function<void(std::string_view line, std::size_t lineNumber)>& readRow);

// A shard file read back, its rows checked against the points its sweep line
// names. Throws std::runtime_error naming the line that is wrong.
struct BerShard {
  std::uint64_t index = 0, count = 0;
  std::string sweep;
  std::vector<BerRow> rows;
};
BerShard ParseBerShard(std::string_view text);
