/*
 * Adds up the shard files of one sweep into a single table. RunBerMerge lets the first file decide
 * between the ideal channel's format and a recording sweep's, then reads and parses all files into
 * a vector parallel to the file names, so that files[i] names the origin of shards[i] in messages.
 * The merge functions first check that the shards belong together and are complete, and only then
 * add counts row by row. Any problem is thrown as an exception, and RunBerMerge turns it into one
 * line on err and status 1.
 */
#include "app/commands/BerMergeCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "app/commands/CommandLine.h"
#include "messages/MessageText.h"

namespace {

// A shard holds its two comment lines, the header and a row a point, each
// far shorter than this: a file past either limit is no shard, and its read
// ends there, so that an endless file (/dev/zero) is refused at once. A sweep
// over a recording channel has a row for each density, target and SNR, so the
// line limit is far above the ideal sweep's points, and still reached in a
// moment by an endless file.
constexpr std::size_t kMaxShardLineLength = 4096;
constexpr std::size_t kMaxShardLines = 3 + 1'000'000;

using FileCloser = int (*)(std::FILE*);

// Appends `piece` to `text`, counting lines; throws when a limit is passed.
void TakeShardText(std::string_view piece, std::string& text, std::size_t& lines, std::size_t& lineLength) {
  // Both counters belong to the caller and carry over between pieces, so a line split across two
  // reads is measured whole. A line of 4096 bytes passes; the next byte throws.
  for (const char c : piece) {
    if (c == '\n') {
      lineLength = 0;
      if (++lines > kMaxShardLines)
        throw std::runtime_error("more than " + std::to_string(kMaxShardLines) + " lines: not a shard of e2pr4sim ber");
    } else if (++lineLength > kMaxShardLineLength) {
      // lines counts the finished lines, so the one being read is number lines + 1.
      throw std::runtime_error("line " + std::to_string(lines + 1) + " is longer than " +
                               std::to_string(kMaxShardLineLength) + " bytes: not a shard of e2pr4sim ber");
    }
  }
  // Appended only after the whole piece has passed, which keeps the text bounded for an endless
  // input.
  text.append(piece);
}

std::string ReadShardFile(const std::string& file) {
  const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) throw std::runtime_error(std::string("cannot read it: ") + std::strerror(errno));
  std::string text;
  std::size_t lines = 0, lineLength = 0;
  char buffer[1 << 14];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, in.get()))
    TakeShardText(std::string_view(buffer, got), text, lines, lineLength);
  // fread returns 0 both at the end of the file and on an error; without this test a half-read
  // file would pass as a complete one.
  if (std::ferror(in.get())) throw std::runtime_error(std::string("cannot read it: ") + std::strerror(errno));
  return text;
}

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

// Escapes only the file at fault; a caller that mentions a second file in `why` escapes that name
// itself.
[[noreturn]] void FailOn(const std::string& file, const std::string& why) {
  throw std::runtime_error(EscapedForMessage(file) + ": " + why);
}

// The checks hold for the ideal channel's shards and for a recording sweep's.
template <class Shard>
void CheckSameSweep(const std::vector<std::string>& files, const std::vector<Shard>& shards) {
  // Every shard is compared with the first, which is enough to make all of them equal. There must
  // be at least one.
  const Shard& first = shards.front();
  for (std::size_t i = 1; i < shards.size(); ++i) {
    if (shards[i].sweep != first.sweep)
      FailOn(files[i], "a shard of another sweep (" + shards[i].sweep + ") than " + EscapedForMessage(files[0]) + " (" +
                           first.sweep + ")");
    if (shards[i].count != first.count)
      FailOn(files[i], "one of " + std::to_string(shards[i].count) + " shards, " + EscapedForMessage(files[0]) +
                           " one of " + std::to_string(first.count));
  }
}

// Run it after CheckSameSweep: the list is sized by the first shard's count, and each index is
// used as a position in it. SIZE_MAX marks an index not seen yet. With a count of 4 and shards 0,
// 2 and 3, position 1 keeps the mark and "shard 1/4 is missing" is thrown.
template <class Shard>
void CheckEveryShardOnce(const std::vector<std::string>& files, const std::vector<Shard>& shards) {
  const std::uint64_t count = shards.front().count;
  std::vector<std::size_t> fileOf(count, SIZE_MAX);
  for (std::size_t i = 0; i < shards.size(); ++i) {
    std::size_t& seen = fileOf[shards[i].index];
    // The same shard twice would count its frames twice, so it is refused with the names of both
    // files.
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
  // The builtin returns true when the sum does not fit in 64 bits. Rows are counted from 0 here
  // and from 1 in messages.
  if (__builtin_add_overflow(a, b, &sum))
    FailOn(file, "row " + std::to_string(row + 1) + ": the " + column + " add up past " + std::to_string(UINT64_MAX) +
                     ", more than a count holds");
  return sum;
}

// Adds in place, field by field. A refusal halfway leaves sum partly added, which does no harm
// because the exception discards the whole table.
void AddCounts(TPointCounts& sum, const TPointCounts& more, const std::string& file, std::size_t row) {
  sum.frames = CheckedSum(sum.frames, more.frames, file, row, "frames");
  sum.bits = CheckedSum(sum.bits, more.bits, file, row, "bits");
  sum.bitErrors = CheckedSum(sum.bitErrors, more.bitErrors, file, row, "bit errors");
  sum.errorEvents = CheckedSum(sum.errorEvents, more.errorEvents, file, row, "error events");
  sum.thresholdErrors = CheckedSum(sum.thresholdErrors, more.thresholdErrors, file, row, "threshold errors");
  // Must come before the loop, which indexes both lists by the length of the first.
  if (sum.userBitErrors.size() != more.userBitErrors.size())
    FailOn(file, "row " + std::to_string(row + 1) + ": its user-bit errors are for other precoders");
  for (std::size_t p = 0; p < sum.userBitErrors.size(); ++p)
    sum.userBitErrors[p] = CheckedSum(sum.userBitErrors[p], more.userBitErrors[p], file, row, "user-bit errors");
}

// A first file that cannot be read is reported by the ideal channel's reading, as before.
bool IsRecordingSweep(const std::string& file) {
  try {
    return IsDensityBerShard(ReadShardFile(file));
  } catch (const std::runtime_error&) {
    return false;
  }
}

// Compares everything that defines a point and leaves out the counts, which are expected to differ
// between shards.
bool SamePoint(const TDensityBerRow& a, const TDensityBerRow& b) {
  return a.shape == b.shape && a.densityMilli == b.densityMilli && a.target == b.target && a.taps == b.taps &&
         a.jitter == b.jitter && a.snrMilliDb == b.snrMilliDb;
}

// The density goes through MilliDbText as well, but only the SNR gets the unit dB.
std::string PointText(const TDensityBerRow& row) {
  return std::string(ShapeName(row.shape)) + ":" + MilliDbText(row.densityMilli) + " " + row.target + " " +
         MilliDbText(row.snrMilliDb) + " dB";
}

}  // namespace

std::vector<TDensityBerRow> MergeDensityBerShards(const std::vector<std::string>& files,
                                                  const std::vector<TDensityBerShard>& shards) {
  CheckSameSweep(files, shards);
  CheckEveryShardOnce(files, shards);
  // The first shard's rows serve as the running sum, so the loop starts at shard 1. If row 1 has 3
  // bit errors in one shard and 5 in the other, the merged row has 8.
  std::vector<TDensityBerRow> rows = shards.front().rows;
  for (std::size_t i = 1; i < shards.size(); ++i) {
    // The numbers of rows must agree before rows are paired by position; a shorter shard would be
    // read past its end.
    if (shards[i].rows.size() != rows.size())
      FailOn(files[i], std::to_string(shards[i].rows.size()) + " points, not " + std::to_string(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // Rows are paired by position alone, so a shard with the same points in another order is
      // refused, not rearranged.
      if (!SamePoint(shards[i].rows[r], rows[r]))
        FailOn(files[i],
               "row " + std::to_string(r + 1) + " is " + PointText(shards[i].rows[r]) + ", not " + PointText(rows[r]));
      AddCounts(rows[r].counts, shards[i].rows[r].counts, files[i], r);
    }
  }
  return rows;
}

// Works like MergeDensityBerShards, with the SNR as the only thing that tells two points apart.
std::vector<BerRow> MergeBerShards(const std::vector<std::string>& files, const std::vector<BerShard>& shards) {
  CheckSameSweep(files, shards);
  CheckEveryShardOnce(files, shards);
  std::vector<BerRow> rows = shards.front().rows;
  for (std::size_t i = 1; i < shards.size(); ++i) {
    if (shards[i].rows.size() != rows.size())
      FailOn(files[i], std::to_string(shards[i].rows.size()) + " SNR points, not " + std::to_string(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (shards[i].rows[r].snrMilliDb != rows[r].snrMilliDb)
        FailOn(files[i], "row " + std::to_string(r + 1) + " is at " + MilliDbText(shards[i].rows[r].snrMilliDb) +
                             " dB, not " + MilliDbText(rows[r].snrMilliDb) + " dB");
      AddCounts(rows[r].counts, shards[i].rows[r].counts, files[i], r);
    }
  }
  return rows;
}

// Needs at least one file, because the first is looked at straight away.
int RunBerMerge(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  try {
    if (IsRecordingSweep(files.front())) {
      std::vector<TDensityBerShard> shards;
      for (const std::string& file : files) {
        // Reading and parsing errors do not say which file they came from; this inner try adds the
        // name. The merge stands outside it, since its own messages already carry one.
        try {
          shards.push_back(ParseDensityBerShard(ReadShardFile(file)));
        } catch (const std::runtime_error& e) {
          FailOn(file, e.what());
        }
      }
      // The whole table is built before the first byte goes out, so a refused merge leaves
      // standard output empty. The flush makes a failed write show in the test that follows.
      out << DensityBerCsv(MergeDensityBerShards(files, shards)) << std::flush;
      if (!out) throw std::runtime_error("cannot write the table to standard output");
      return 0;
    }
    std::vector<BerShard> shards;
    for (const std::string& file : files) {
      try {
        shards.push_back(ParseBerShard(ReadShardFile(file)));
      } catch (const std::runtime_error& e) {
        FailOn(file, e.what());
      }
    }
    out << BerCsv(MergeBerShards(files, shards)) << std::flush;
    if (!out) throw std::runtime_error("cannot write the table to standard output");
  } catch (const std::exception& e) {
    // Printed as it is: FailOn has already escaped the file name, and escaping again would garble
    // it.
    err << "e2pr4sim: ber-merge: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

const TCommandSpec& BerMergeCommandSpec() { return kBerMergeCommand; }
