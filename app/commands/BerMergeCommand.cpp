#include "app/commands/BerMergeCommand.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/text/MessageText.h"

namespace {

std::string ReadWholeFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) throw std::runtime_error(std::string("cannot read it: ") + std::strerror(errno));
  return text.str();
}

[[noreturn]] void FailOn(const std::string& file, const std::string& why) {
  throw std::runtime_error(EscapedForMessage(file) + ": " + why);
}

// The checks hold for the ideal channel's shards and for a recording sweep's.
template <class Shard>
void CheckSameSweep(const std::vector<std::string>& files, const std::vector<Shard>& shards) {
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

template <class Shard>
void CheckEveryShardOnce(const std::vector<std::string>& files, const std::vector<Shard>& shards) {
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

// A first file that cannot be read is reported by the ideal channel's reading, as before.
bool IsRecordingSweep(const std::string& file) {
  try {
    return IsDensityBerShard(ReadWholeFile(file));
  } catch (const std::runtime_error&) {
    return false;
  }
}

bool SamePoint(const TDensityBerRow& a, const TDensityBerRow& b) {
  return a.shape == b.shape && a.densityMilli == b.densityMilli && a.target == b.target && a.taps == b.taps &&
         a.jitter == b.jitter && a.snrMilliDb == b.snrMilliDb;
}

std::string PointText(const TDensityBerRow& row) {
  return std::string(ShapeName(row.shape)) + ":" + MilliDbText(row.densityMilli) + " " + row.target + " " +
         MilliDbText(row.snrMilliDb) + " dB";
}

}  // namespace

std::vector<TDensityBerRow> MergeDensityBerShards(const std::vector<std::string>& files,
                                                  const std::vector<TDensityBerShard>& shards) {
  CheckSameSweep(files, shards);
  CheckEveryShardOnce(files, shards);
  std::vector<TDensityBerRow> rows = shards.front().rows;
  for (std::size_t i = 1; i < shards.size(); ++i) {
    if (shards[i].rows.size() != rows.size())
      FailOn(files[i], std::to_string(shards[i].rows.size()) + " points, not " + std::to_string(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!SamePoint(shards[i].rows[r], rows[r]))
        FailOn(files[i],
               "row " + std::to_string(r + 1) + " is " + PointText(shards[i].rows[r]) + ", not " + PointText(rows[r]));
      rows[r].counts += shards[i].rows[r].counts;
    }
  }
  return rows;
}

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
      rows[r].counts += shards[i].rows[r].counts;
    }
  }
  return rows;
}

int RunBerMerge(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  try {
    if (IsRecordingSweep(files.front())) {
      std::vector<TDensityBerShard> shards;
      for (const std::string& file : files) {
        try {
          shards.push_back(ParseDensityBerShard(ReadWholeFile(file)));
        } catch (const std::runtime_error& e) {
          FailOn(file, e.what());
        }
      }
      out << DensityBerCsv(MergeDensityBerShards(files, shards)) << std::flush;
      if (!out) throw std::runtime_error("cannot write the table to standard output");
      return 0;
    }
    std::vector<BerShard> shards;
    for (const std::string& file : files) {
      try {
        shards.push_back(ParseBerShard(ReadWholeFile(file)));
      } catch (const std::runtime_error& e) {
        FailOn(file, e.what());
      }
    }
    out << BerCsv(MergeBerShards(files, shards)) << std::flush;
    if (!out) throw std::runtime_error("cannot write the table to standard output");
  } catch (const std::exception& e) {
    err << "e2pr4sim: ber-merge: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
