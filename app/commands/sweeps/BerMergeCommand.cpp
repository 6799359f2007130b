#include "app/commands/sweeps/BerMergeCommand.h"

#include <ostream>
#include <stdexcept>
#include <string_view>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/sweeps/BerTable.h"
#include "app/commands/sweeps/DensityBerTable.h"
#include "app/commands/sweeps/IdealTargetBerTable.h"
#include "app/commands/sweeps/SweepDetectors.h"
#include "app/files/BoundedTextFile.h"
#include "messages/MessageText.h"

namespace {

// A shard holds its two comment lines, the header and a row a point, each
// far shorter than this: a file past either limit is no shard, and its read
// ends there, so that an endless file (/dev/zero) is refused at once. A sweep
// over a recording channel has a row for each density, target and SNR, so the
// line limit is far above the ideal sweep's points, and still reached in a
// moment by an endless file.
constexpr std::size_t kMaxShardLineLength = 4096;
constexpr std::size_t kMaxShardLines = 3 + kMaxShardPoints;

constexpr TTextBounds kShardBounds{kMaxShardLineLength, kMaxShardLines, "a shard of e2pr4sim ber"};

// The file's text, read once: a pipe, /dev/stdin or a FIFO gives its text only once.
std::string ReadShardFile(const std::string& file) { return ReadBoundedText(file, kShardBounds); }

void ConcludeBerMerge(TCommandLine& commandLine, const std::vector<std::string>& arguments) {
  commandLine.Action = TCommandLine::TAction::BerMerge;
  commandLine.MergeFiles = arguments;
}

int RunBerMergeCommand(const TCommandLine& commandLine, const TCommandStreams& streams) {
  return RunBerMerge(commandLine.MergeFiles, streams.out, streams.err);
}

constexpr TCommandSpec kBerMergeCommand{
    "ber-merge",      "FILE.csv...",     "add up the shard files of one sweep and print its CSV", 1, SIZE_MAX, {},
    ConcludeBerMerge, RunBerMergeCommand};

[[noreturn]] void FailOn(const std::string& file, const std::string& why) {
  throw std::runtime_error(EscapedForMessage(file) + ": " + why);
}

void CheckSameSweep(const std::vector<std::string>& files, const std::vector<TSweepShard>& shards) {
  const TSweepShard& first = shards.front();
  for (std::size_t i = 1; i < shards.size(); ++i) {
    if (shards[i].sweep != first.sweep)
      FailOn(files[i], "a shard of another sweep (" + shards[i].sweep + ") than " + EscapedForMessage(files[0]) + " (" +
                           first.sweep + ")");
    if (shards[i].count != first.count)
      FailOn(files[i], "one of " + std::to_string(shards[i].count) + " shards, " + EscapedForMessage(files[0]) +
                           " one of " + std::to_string(first.count));
  }
}

void CheckEveryShardOnce(const std::vector<std::string>& files, const std::vector<TSweepShard>& shards) {
  const std::uint64_t count = shards.front().count;
  std::vector<std::size_t> fileOf(count, SIZE_MAX);
  for (std::size_t i = 0; i < shards.size(); ++i) {
    std::size_t& seen = fileOf[shards[i].index];
    if (seen != SIZE_MAX)
      FailOn(files[i], "shard " + std::to_string(shards[i].index) + "/" + std::to_string(count) + " again (also " +
                           EscapedForMessage(files[seen]) + ")");
    seen = i;
  }
  for (std::uint64_t index = 0; index < count; ++index)
    if (fileOf[index] == SIZE_MAX)
      throw std::runtime_error("shard " + std::to_string(index) + "/" + std::to_string(count) +
                               " is missing: every shard of the sweep is needed");
}

// The sum, refused where it would not fit in a count: a wrapped sum would be a wrong table.
std::uint64_t CheckedSum(std::uint64_t a, std::uint64_t b, const std::string& file, std::size_t row,
                         const char* column) {
  std::uint64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    FailOn(file, "row " + std::to_string(row + 1) + ": the " + column + " add up past " + std::to_string(UINT64_MAX) +
                     ", more than a count holds");
  return sum;
}

void AddCounts(TPointCounts& sum, const TPointCounts& more, const std::string& file, std::size_t row) {
  sum.frames = CheckedSum(sum.frames, more.frames, file, row, "frames");
  sum.bits = CheckedSum(sum.bits, more.bits, file, row, "bits");
  sum.bitErrors = CheckedSum(sum.bitErrors, more.bitErrors, file, row, "bit errors");
  sum.errorEvents = CheckedSum(sum.errorEvents, more.errorEvents, file, row, "error events");
  sum.thresholdErrors = CheckedSum(sum.thresholdErrors, more.thresholdErrors, file, row, "threshold errors");
  sum.llrSignErrors = CheckedSum(sum.llrSignErrors, more.llrSignErrors, file, row, "LLR sign errors");
  sum.absLlrSum += more.absLlrSum;
  if (sum.userBitErrors.size() != more.userBitErrors.size())
    FailOn(file, "row " + std::to_string(row + 1) + ": its user-bit errors are for other precoders");
  for (std::size_t p = 0; p < sum.userBitErrors.size(); ++p)
    sum.userBitErrors[p] = CheckedSum(sum.userBitErrors[p], more.userBitErrors[p], file, row, "user-bit errors");
}

// The columns of the first file's table; a first file that is no shard is
// reported by the ideal channel's reading.
const TSweepColumns<TSweepRow>& ColumnsOf(std::string_view firstText) {
  if (IsShardWithHeader(firstText, kDetectorBerCsvHeader)) return kDetectorSweepColumns;
  if (IsShardWithHeader(firstText, kDensityBerCsvHeader)) return kRecordingSweepColumns;
  return IsShardWithHeader(firstText, kIdealTargetBerCsvHeader) ? kIdealTargetSweepColumns : kIdealSweepColumns;
}

// "at 9.5 dB", or on a recording channel "lorentz:2 pr4 14 dB".
std::string PointText(const TSweepRow& row) {
  const std::string snr = MilliDbText(row.snrMilliDb) + " dB";
  if (!row.recording) return row.idealTarget.empty() ? snr : row.idealTarget + " " + snr;
  const std::string& detector = row.recording->detector;
  return std::string(ShapeName(row.recording->shape)) + ":" + MilliDbText(row.recording->densityMilli) + " " +
         row.recording->target + " " + (detector.empty() ? "" : detector + " ") + snr;
}

}  // namespace

std::vector<TSweepRow> MergeSweepShards(const std::vector<std::string>& files, const std::vector<TSweepShard>& shards) {
  CheckSameSweep(files, shards);
  CheckEveryShardOnce(files, shards);
  std::vector<TSweepRow> rows = shards.front().rows;
  const bool recording = !rows.empty() && rows.front().recording;
  for (std::size_t i = 1; i < shards.size(); ++i) {
    if (shards[i].rows.size() != rows.size())
      FailOn(files[i], std::to_string(shards[i].rows.size()) + (recording ? " points" : " SNR points") + ", not " +
                           std::to_string(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!SamePoint(shards[i].rows[r], rows[r]))
        FailOn(files[i], "row " + std::to_string(r + 1) + " is " + (recording ? "" : "at ") +
                             PointText(shards[i].rows[r]) + ", not " + PointText(rows[r]));
      AddCounts(rows[r].counts, shards[i].rows[r].counts, files[i], r);
    }
  }
  for (TSweepRow& row : rows) SetSoftColumns(row.detector, row.counts);
  return rows;
}

int RunBerMerge(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  try {
    std::vector<std::string> texts;
    for (const std::string& file : files) {
      try {
        texts.push_back(ReadShardFile(file));
      } catch (const std::runtime_error& e) {
        FailOn(file, e.what());
      }
    }
    const TSweepColumns<TSweepRow>& columns = ColumnsOf(texts.front());
    std::vector<TSweepShard> shards;
    for (std::size_t i = 0; i < files.size(); ++i) {
      try {
        shards.push_back(ParseSweepShard(columns, texts[i]));
      } catch (const std::exception& e) {
        FailOn(files[i], e.what());
      }
    }
    out << SweepCsv(columns, MergeSweepShards(files, shards)) << std::flush;
    if (!out) throw std::runtime_error("cannot write the table to standard output");
  } catch (const std::exception& e) {
    err << "e2pr4sim: ber-merge: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

const TCommandSpec& BerMergeCommandSpec() { return kBerMergeCommand; }
