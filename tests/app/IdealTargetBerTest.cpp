// ber on the ideal channel with targets named: a row a target and SNR, whose
// written-bit rate follows the target's minimum-distance estimate; the same
// table from shards merged; and the ideal channel's own table, without a
// target named, as it always was.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "app/commands/cli/CommandLine.h"
#include "app/commands/sweeps/BerMergeCommand.h"
#include "app/commands/sweeps/BerTable.h"
#include "app/commands/sweeps/IdealTargetBerTable.h"
#include "app/commands/sweeps/SweepPoints.h"

namespace {

struct TSweep {
  BerRequest ber;
  TDensityBerRequest density;
};

TSweep SweepOf(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "ber");
  const TCommandLine line = ParseCommandLine(arguments);
  EXPECT_EQ(line.Action, TCommandLine::TAction::Ber) << line.Error;
  return {line.Ber, line.DensityBer};
}

double Number(std::string_view text) {
  double value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && stop == text.data() + text.size()) << "'" << text << "'";
  return value;
}

// The table's rows, each a map from its header's names.
std::vector<std::map<std::string, std::string>> Rows(const std::string& csv) {
  std::istringstream lines(csv);
  std::string header;
  std::getline(lines, header);
  std::vector<std::string> names;
  std::istringstream headerFields(header);
  for (std::string name; std::getline(headerFields, name, ',');) names.push_back(name);
  std::vector<std::map<std::string, std::string>> rows;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::map<std::string, std::string>& row = rows.emplace_back();
    for (const std::string& name : names) std::getline(fields, row[name], ',');
  }
  return rows;
}

std::string IdealTargetCsv(const std::vector<TSweepRow>& rows) { return SweepCsv(kIdealTargetSweepColumns, rows); }

}  // namespace

// PR4 and EPR4 at a few SNRs against their Q-function estimate, loosely;
// E2PR4, counted alike, behind them both by its smaller d_min^2 / |g|^2.
TEST(IdealTargetBer, RowsFollowEachTargetsMinimumDistanceEstimate) {
  const TSweep sweep = SweepOf({"--channel", "ideal", "--target", "pr4,epr4,e2pr4", "--snr", "8:11:1.5", "--bits",
                                "600000", "--seed", "3", "--threads", "2"});
  const std::string csv = IdealTargetCsv(RunSweep(sweep.ber, sweep.density));
  EXPECT_TRUE(csv.starts_with(std::string(kIdealTargetBerCsvHeader) + "\n")) << csv;
  const std::vector<std::map<std::string, std::string>> rows = Rows(csv);
  ASSERT_EQ(rows.size(), 9u);
  std::map<std::string, std::map<std::string, double>> rates;
  for (const auto& row : rows) {
    const std::string& target = row.at("target");
    const double snr = Number(row.at("snr_db")), ber = Number(row.at("ber")), bound = Number(row.at("bound"));
    const double power = NamedTarget(target).SignalPower();
    EXPECT_NEAR(Number(row.at("sigma")), std::sqrt(power / std::pow(10.0, snr / 10)), 1e-15) << target;
    EXPECT_EQ(ber, Number(row.at("bit_errors")) / Number(row.at("bits")));
    EXPECT_LE(Number(row.at("ber_low")), ber);
    EXPECT_GE(Number(row.at("ber_high")), ber);
    // A written-bit error makes one or two user-bit errors through 1/(1 xor D^4).
    EXPECT_GT(Number(row.at("user_bit_errors")), Number(row.at("bit_errors")));
    EXPECT_LE(Number(row.at("user_bit_errors")), 2 * Number(row.at("bit_errors")));
    if (target != "e2pr4") {
      EXPECT_GT(ber, 0.6 * bound) << target << " " << snr;
      EXPECT_LT(ber, 2.0 * bound) << target << " " << snr;
    }
    rates[row.at("snr_db")][target] = ber;
  }
  for (const auto& [snr, at] : rates) {
    EXPECT_GT(at.at("e2pr4"), at.at("epr4")) << snr;
    EXPECT_GT(at.at("e2pr4"), at.at("pr4")) << snr;
  }
}

// Shards of an ideal-target sweep merge into the one process's table, their sweep line naming the targets.
TEST(IdealTargetBer, MergedShardsGiveTheOneProcessTable) {
  TSweep sweep = SweepOf({"--channel", "ideal", "--target", "epr4,pr2", "--precoder", "2", "--snr", "9:10", "--bits",
                          "30000", "--frame", "1000", "--seed", "4"});
  const std::string whole = IdealTargetCsv(RunSweep(sweep.ber, sweep.density));
  std::vector<std::string> names;
  std::vector<TSweepShard> shards;
  for (const std::uint64_t index : {1, 0}) {
    TSweep shard = sweep;
    shard.ber.shard = ShardChoice{index, 2};
    const std::string text =
        ShardPreamble(shard.ber, shard.density) + IdealTargetCsv(RunSweep(shard.ber, shard.density));
    EXPECT_NE(text.find("# sweep channel=ideal targets=epr4,pr2 precoder=2 snr=9:10:1 bits=30000 frame=1000 seed=4"),
              std::string::npos)
        << text;
    shards.push_back(ParseSweepShard(kIdealTargetSweepColumns, text));
    names.push_back("shard" + std::to_string(index));
  }
  EXPECT_EQ(IdealTargetCsv(MergeSweepShards(names, shards)), whole);
}

// Without a target named the ideal channel's table is its own, byte for byte:
// two rows of the default sweep's table (docs/ber.csv, 262144 bits a point).
TEST(IdealTargetBer, WithoutATargetTheIdealTableIsAsItWas) {
  for (const std::vector<const char*>& channel : {std::vector<const char*>{}, {"--channel", "ideal"}}) {
    std::vector<const char*> arguments = channel;
    arguments.insert(arguments.end(), {"--snr", "8:9", "--bits", "262144", "--threads", "2"});
    const TSweep sweep = SweepOf(arguments);
    EXPECT_EQ(SweepCsv(kIdealSweepColumns, RunSweep(sweep.ber, sweep.density)),
              "snr_db,sigma,bits,bit_errors,ber,ber_low,ber_high,error_events,threshold_errors,threshold_ber,bound\n"
              "8,0.6294627058970835,262144,20208,0.07708740234375,0.07461867675448064,0.07961699497458997,3686,101125,"
              "0.3857612609863281,0.03876819245727246\n"
              "9,0.5610092271509817,262144,10672,0.04071044921875,0.03891472097654363,0.042567665515990845,1931,89661,"
              "0.3420295715332031,0.02177078102813602\n");
  }
}

TEST(IdealTargetBer, RefusesWhatTheIdealChannelHasNot) {
  struct TRefused {
    std::vector<const char*> arguments;
    const char* errorPart;
  };
  const TRefused cases[] = {
      {{"ber", "--channel", "ideal", "--target", "pr4", "--taps", "9"}, "go with a recording channel"},
      {{"ber", "--channel", "ideal", "--target", "epr4", "--jitter", "0.1"}, "go with a recording channel"},
      {{"ber", "--channel", "ideal", "--target", "pr4", "--find", "1e-4"}, "go with a recording channel"},
      {{"ber", "--channel", "ideal", "--target", "pr4,gpr:3"}, "--channel ideal takes fixed targets, not gpr:3"},
      // The ideal channel's targets are named with it, so that a target alone is not taken for a recording one's.
      {{"ber", "--target", "pr4"}, "or with --channel ideal"},
      {{"ber", "--precoder", "2"}, "or with --channel ideal"},
  };
  for (const TRefused& c : cases) {
    const TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.Action, TCommandLine::TAction::Refuse) << c.errorPart;
    EXPECT_NE(line.Error.find(c.errorPart), std::string::npos) << line.Error;
  }
}
