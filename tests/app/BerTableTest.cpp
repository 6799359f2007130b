/*
 * Checks the table a BER sweep writes and the merging of shard files back into that table. Small
 * sweeps are really run, their rows written as CSV behind a shard preamble, parsed again, merged,
 * and compared with the table of a sweep that was not split. Other tests give the parser or the
 * merge files that are damaged, incomplete or from another sweep, and look for the reason in the
 * exception's text. All this rests on reproducible counts: one request must give the same table
 * however its work is divided.
 */
#include <gtest/gtest.h>

#include "app/commands/sweeps/BerMergeCommand.h"
#include "app/commands/sweeps/BerTable.h"
#include "app/commands/sweeps/SweepPoints.h"

namespace {

// The writer and the parser must be given the same columns, so both are bound to the ideal set
// here.
std::string BerCsv(const std::vector<TSweepRow>& rows) { return SweepCsv(kIdealSweepColumns, rows); }
TSweepShard ParseBerShard(std::string_view text) { return ParseSweepShard(kIdealSweepColumns, text); }
// The counts default to zero, which is enough for the tests that look only at a row's SNR.
TSweepRow IdealRow(long snrMilliDb, const TPointCounts& counts = {}) { return {std::nullopt, snrMilliDb, counts, {}}; }

// Three points, 8, 9.5 and 11 dB, each of 40000 bits in 40 frames of 1000. Messages expected
// further down hold these numbers, such as 3 SNR points, 9.5 dB and the 20000 bits of one shard in
// two, so a change here has to be carried there.
BerRequest SmallSweep() {
  BerRequest request;
  EXPECT_EQ(SetSnrRange(request, "8:11:1.5"), "");
  EXPECT_EQ(SetBitBudget(request, "40000"), "");
  EXPECT_EQ(SetFrameBits(request, "1000"), "");
  EXPECT_EQ(SetSeed(request, "7"), "");
  return request;
}

// Works on its own copy of the request and overwrites its shard, even with none. A caller whose
// request already names a shard must therefore pass it again as the third argument, or the whole
// sweep is run.
std::vector<TSweepRow> Sweep(BerRequest request, unsigned threads, std::optional<ShardChoice> shard = {}) {
  request.threads = threads;
  request.shard = shard;
  return RunSweep(request, TDensityBerRequest{});
}

std::string ShardFile(const BerRequest& request, const std::vector<TSweepRow>& rows) {
  return ShardPreamble(request, TDensityBerRequest{}) + BerCsv(rows);
}

TEST(BerTable, HeaderAndRowsInTheirExactForm) {
  const TSweepRow row =
      IdealRow(12500, {.frames = 2, .bits = 8192, .bitErrors = 3, .errorEvents = 1, .thresholdErrors = 2048});
  const std::string csv = BerCsv({row});
  EXPECT_TRUE(csv.starts_with(
      "snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,threshold_errors,threshold_ber,bound\n12.5,"))
      << csv;
  // 3 / 8192 is 0.0003662109375 and 2048 / 8192 is 0.25. As 8192 is a power of two, both fractions
  // end exactly and can be matched as text.
  EXPECT_NE(csv.find(",8192,3,0.0003662109375,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",1,2048,0.25,"), std::string::npos) << csv;
  // One line break ends the header and one the row. A file without its last line break is taken as
  // cut short when it is read back.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
  const BerColumns columns = DeriveBerColumns(row);
  EXPECT_LT(columns.berLow, columns.ber);
  EXPECT_GT(columns.berHigh, columns.ber);
}

TEST(BerTable, TheTableDoesNotDependOnTheThreadCount) {
  const BerRequest request = SmallSweep();
  EXPECT_EQ(BerCsv(Sweep(request, 1)), BerCsv(Sweep(request, 2)));
  // Without a fixed bit budget a point stops once it has enough error events, so the order in
  // which threads finish must not decide where it stops.
  BerRequest eventTarget = SmallSweep();
  eventTarget.bits.reset();
  eventTarget.minEvents = 30;
  eventTarget.maxBits = 2'000'000;
  EXPECT_EQ(BerCsv(Sweep(eventTarget, 1)), BerCsv(Sweep(eventTarget, 3)));
}

TEST(BerTable, MergedShardsGiveTheOneProcessTable) {
  const BerRequest request = SmallSweep();
  std::vector<std::string> names;
  std::vector<TSweepShard> shards;
  for (std::uint64_t index : {2, 0, 1}) {  // in any order
    BerRequest shardRequest = request;
    shardRequest.shard = ShardChoice{index, 3};
    // The preamble is written from shardRequest, which holds the shard, while the rows come from
    // the plain request with the shard passed beside it.
    shards.push_back(ParseBerShard(ShardFile(shardRequest, Sweep(request, 1, shardRequest.shard))));
    names.push_back("shard" + std::to_string(index) + ".csv");
  }
  EXPECT_EQ(shards[0].index, 2u);
  EXPECT_EQ(shards[0].count, 3u);
  // The plain sweep runs on 2 threads and the shards on 1, so neither way of dividing the work may
  // change a count.
  EXPECT_EQ(BerCsv(MergeSweepShards(names, shards)), BerCsv(Sweep(request, 2)));
}

// Writes each part as a shard file, reads it back and merges them all, giving the exception's text
// or "merged". Parsing stands outside the try, so a part that cannot be read fails the test
// instead of passing for a merge error. The parts are named part0.csv, part1.csv and so on in the
// order given.
std::string MergeError(const std::vector<std::pair<BerRequest, std::vector<TSweepRow>>>& parts) {
  std::vector<std::string> names;
  std::vector<TSweepShard> shards;
  for (const auto& [request, rows] : parts) {
    names.push_back("part" + std::to_string(names.size()) + ".csv");
    shards.push_back(ParseBerShard(ShardFile(request, rows)));
  }
  try {
    MergeSweepShards(names, shards);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "merged";
}

BerRequest Shard(BerRequest request, std::uint64_t index, std::uint64_t count) {
  request.shard = ShardChoice{index, count};
  return request;
}

// The rows the shard's request gives, each point run.
std::vector<TSweepRow> ShardRows(const BerRequest& request) { return Sweep(request, 1, request.shard); }

TEST(BerTable, ShardsOfDifferentSweepsOrIncompleteSetsAreRefused) {
  const BerRequest request = SmallSweep();
  const std::vector<TSweepRow> rows = ShardRows(Shard(request, 0, 2));
  // The same rows serve for both shards, as each has half the budget; the merge goes by the sweep
  // line and the shard's index, not by whether the counts repeat.
  EXPECT_EQ(MergeError({{Shard(request, 0, 2), rows}, {Shard(request, 1, 2), rows}}), "merged");
  BerRequest otherSeed = request, otherFrame = request, otherPoints = request, otherBudget = request;
  otherSeed.seed = 8;
  otherFrame.frameBits = 999;
  // Without the step of 1.5 the range gives four points, 8, 9, 10 and 11 dB. Each of the four
  // other requests differs from the first in one setting only.
  ASSERT_EQ(SetSnrRange(otherPoints, "8:11"), "");
  otherBudget.bits = 40001;
  for (const BerRequest& other : {otherSeed, otherFrame, otherPoints, otherBudget}) {
    const std::string error =
        MergeError({{Shard(request, 0, 2), rows}, {Shard(other, 1, 2), ShardRows(Shard(other, 1, 2))}});
    EXPECT_NE(error.find("part1.csv: a shard of another sweep"), std::string::npos) << error;
  }
  EXPECT_NE(MergeError({{Shard(request, 0, 2), rows}, {Shard(request, 1, 3), ShardRows(Shard(request, 1, 3))}})
                .find("one of 3 shards"),
            std::string::npos);
  EXPECT_NE(MergeError({{Shard(request, 0, 3), ShardRows(Shard(request, 0, 3))},
                        {Shard(request, 2, 3), ShardRows(Shard(request, 2, 3))}})
                .find("shard 1/3 is missing"),
            std::string::npos);
  // The number of files is right here, but one index comes twice, which would count the same bits
  // twice and leave shard 0 out.
  const std::vector<TSweepRow> second = ShardRows(Shard(request, 1, 2));
  EXPECT_NE(MergeError({{Shard(request, 1, 2), second}, {Shard(request, 1, 2), second}}).find("shard 1/2 again"),
            std::string::npos);
}

TEST(BerTable, ShardFilesThatAreNotWhole) {
  BerRequest request = Shard(SmallSweep(), 0, 2);
  const std::string good = ShardFile(request, ShardRows(request));
  EXPECT_NO_THROW(ParseBerShard(good));
  // Keeps the text up to the line break before the 9.5 dB row. It still ends in a whole line, so
  // only the number of points in the sweep line shows that two rows are gone.
  const std::string firstRow = good.substr(0, good.find("\n9.5,") + 1);
  // The last four cases add a fourth row. Its form is judged before the number of points, so 9,x
  // is reported for its 2 columns and only a well-formed row as one point too many.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {BerCsv({IdealRow(8000)}), "line 1: not a shard"},
      {good.substr(0, good.size() - 1), "cut short"},
      {good.substr(0, good.find("snr_db")), "cut short"},
      {firstRow, "1 SNR points of the 3 the sweep line names: the file is cut short"},
      {ShardFile(request, {IdealRow(8000), IdealRow(11000)}), "line 5: 11 dB, where the sweep line names 9.5 dB"},
      {good + "12.5,0,1,0,0,0,0,0,0,0,0\n", "4 SNR points, more than the 3 the sweep line names"},
      {good + "9,x\n", "line 7: 2 columns, not 11"},
      {good + "9,0,1x,0,0,0,0,0,0,0,0\n", "line 7: '1x' is not a count"},
      {good + "nine,0,1,0,0,0,0,0,0,0,0\n", "line 7: 'nine' is not an SNR"},
  };
  for (const auto& [text, errorPart] : bad) {
    try {
      ParseBerShard(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(errorPart), std::string::npos) << e.what();
    }
  }
}

// Counts past what the sweep line gives a shard (which could wrap past 2^64
// when added) are refused, naming the file and line that hold them.
TEST(BerTable, CountsPastTheShardsBudgetAreRefused) {
  const BerRequest request = SmallSweep();
  std::vector<TSweepRow> full = ShardRows(Shard(request, 0, 2));
  EXPECT_EQ(MergeError({{Shard(request, 0, 2), full}, {Shard(request, 1, 2), ShardRows(Shard(request, 1, 2))}}),
            "merged");
  // Rounded down to whole frames of 1000 bits, 18446744073709551000, so that only the size of the
  // count is left to refuse.
  full[1].counts.bits = UINT64_MAX / 1000 * 1000;
  try {
    ParseBerShard(ShardFile(Shard(request, 0, 2), full));
    ADD_FAILURE() << "a row of nearly 2^64 bits read";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 5: 18446744073709551000 bits, where the sweep line gives a point 20000"),
              std::string::npos)
        << e.what();
  }
}

// Shards summing 2.5e10 error events and more, where the exact interval's series gives up.
TEST(BerTable, ShardsOfManyEventsMerge) {
  BerRequest request = SmallSweep();
  ASSERT_EQ(SetBitBudget(request, "1000000000000000"), "");
  // The rows are made by hand, since 10^15 bits a point could not be simulated in a test. Each
  // shard holds half of that, and a merged point has 1.2e11 bit errors in 3e10 error events.
  std::vector<TSweepRow> rows;
  for (const long snr : SnrPointsMilliDb(request.snr))
    rows.push_back(
        IdealRow(snr, {.bits = 500'000'000'000'000, .bitErrors = 60'000'000'000, .errorEvents = 15'000'000'000}));
  std::vector<TSweepRow> merged;
  ASSERT_NO_THROW(merged =
                      MergeSweepShards({"a.csv", "b.csv"}, {ParseBerShard(ShardFile(Shard(request, 0, 2), rows)),
                                                            ParseBerShard(ShardFile(Shard(request, 1, 2), rows))}));
  const BerColumns columns = DeriveBerColumns(merged[0]);
  // The rate is 1.2e11 / 1e15 = 0.00012, and the interval must still lie on both sides of it.
  EXPECT_LT(columns.berLow, columns.ber);
  EXPECT_GT(columns.berHigh, columns.ber);
}

}  // namespace
