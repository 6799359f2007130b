/*
 * Checks how the text of the sweep options is read into a BerRequest. Each setter takes the
 * request and one text, and returns an empty string when it accepts the value or a one-line error
 * when it does not. Accepted SNR ranges are followed through to the points they give, a table of
 * values sends the setters through one parameterised body, and the last test calls
 * CheckBerRequest. A setter judges its own value alone, so combinations of options are refused
 * only by that final check.
 */
#include <gtest/gtest.h>

#include "app/commands/sweeps/BerRequest.h"

namespace {

// Points are whole thousandths of a dB, so 6:7:0.25 steps by 250 from 6000 to 7000 and the lists
// compare exactly, with no tolerance. One request serves all the ranges, so an accepted range must
// replace the one before it.
TEST(BerRequest, SnrRangeNamesItsPointsExactly) {
  BerRequest request;
  ASSERT_EQ(SetSnrRange(request, "6:7:0.25"), "");
  EXPECT_EQ(SnrPointsMilliDb(request.snr), (std::vector<long>{6000, 6250, 6500, 6750, 7000}));
  ASSERT_EQ(SetSnrRange(request, "12.5"), "");
  EXPECT_EQ(SnrPointsMilliDb(request.snr), (std::vector<long>{12500}));
  // Without STEP the step is 1 dB, here from -2000 to 1000 by 1000; a lone FROM, as above, gives a
  // single point.
  ASSERT_EQ(SetSnrRange(request, "-2:1"), "");
  EXPECT_EQ(SnrPointsMilliDb(request.snr), (std::vector<long>{-2000, -1000, 0, 1000}));
  // The next step after 900 would be 1200, past TO at 1000, so the list ends at 900 and TO itself
  // is not added.
  ASSERT_EQ(SetSnrRange(request, "0:1:0.3"), "") << "the last step may stop short of TO";
  EXPECT_EQ(SnrPointsMilliDb(request.snr), (std::vector<long>{0, 300, 600, 900}));
  EXPECT_EQ(SnrPointsMilliDb(BerRequest{}.snr).size(), 11u) << "6:16:1 by default";
}

// The sign must survive a whole part of zero: -500 is -0.5, though -500 / 1000 is 0 in integers
// and carries no minus.
TEST(BerRequest, MilliDbTextIsTheShortestDecimal) {
  for (const auto& [milliDb, text] : std::vector<std::pair<long, std::string>>{
           {12000, "12"}, {12500, "12.5"}, {-3250, "-3.25"}, {-500, "-0.5"}, {1, "0.001"}, {0, "0"}})
    EXPECT_EQ(MilliDbText(milliDb), text);
}

// The setters share one signature, so a plain function pointer lets a single table cover them.
struct TValueCase {
  std::string (*reader)(BerRequest&, std::string_view);
  std::string value;
  std::string errorPart;  // empty: accepted
};

class BerRequestValues : public testing::TestWithParam<TValueCase> {};

// Each case starts from a default request, so no value depends on another. The error may hold no
// line break even when the refused value does, which is why 6\n7 has to come back escaped.
TEST_P(BerRequestValues, AcceptOrSayWhatIsWrongInOneLine) {
  BerRequest request;
  const std::string error = GetParam().reader(request, GetParam().value);
  if (GetParam().errorPart.empty()) {
    EXPECT_EQ(error, "") << GetParam().value;
  } else {
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Limits are tried on both sides: the seed 18446744073709551615 is 2^64 - 1 and passes, and one
// more is refused rather than wrapped to 0. A count may have an exponent as long as the result is
// whole: 2.5e4 is 25000, while 1.25e1 is 12.5 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Values, BerRequestValues,
    testing::Values(
        TValueCase{SetSnrRange, "6:16:1", ""}, TValueCase{SetSnrRange, "16:6", "--snr needs FROM[:TO[:STEP]]"},
        TValueCase{SetSnrRange, "6:16:0", "not '6:16:0'"}, TValueCase{SetSnrRange, "6:16:-1", "--snr"},
        TValueCase{SetSnrRange, "6.0001", "--snr"}, TValueCase{SetSnrRange, "", "--snr"},
        TValueCase{SetSnrRange, "6:", "--snr"}, TValueCase{SetSnrRange, "6:8:1:2", "--snr"},
        TValueCase{SetSnrRange, "nan", "--snr"}, TValueCase{SetSnrRange, "-9999", "-300 to 300"},
        TValueCase{SetSnrRange, "-300.001:0", "-300 to 300"}, TValueCase{SetSnrRange, "0:300.001", "-300 to 300"},
        TValueCase{SetSnrRange, "-300:300:600", ""}, TValueCase{SetSnrRange, "0:1000:0.001", "at most 1000 points"},
        TValueCase{SetSnrRange, "6\n7", "not '6\\n7'"}, TValueCase{SetBitBudget, "1e9", ""},
        TValueCase{SetBitBudget, "4096", ""}, TValueCase{SetBitBudget, "0", "--bits needs a whole number from 1"},
        TValueCase{SetBitBudget, "-5", "--bits"}, TValueCase{SetBitBudget, "1.5e9", ""},
        TValueCase{SetBitBudget, "2.5e4", ""}, TValueCase{SetBitBudget, "1.5", "--bits"},
        TValueCase{SetBitBudget, "1.25e1", "--bits"}, TValueCase{SetBitBudget, "1e", "--bits"},
        TValueCase{SetBitBudget, ".5e1", "--bits"}, TValueCase{SetBitBudget, "1e-3", "--bits"},
        TValueCase{SetBitBudget, "1e15", ""}, TValueCase{SetBitBudget, "1e16", "--bits"},
        TValueCase{SetBitBudget, "99999999999999999999", "--bits"}, TValueCase{SetMinEvents, "100", ""},
        TValueCase{SetMinEvents, "x", "--min-events"}, TValueCase{SetMaxBits, "0", "--max-bits"},
        TValueCase{SetFrameBits, "1", ""}, TValueCase{SetFrameBits, "0", "--frame needs a whole number from 1 to"},
        TValueCase{SetFrameBits, "1000001", "--frame"}, TValueCase{SetSeed, "0", ""},
        TValueCase{SetSeed, "18446744073709551615", ""}, TValueCase{SetSeed, "18446744073709551616", "--seed"},
        TValueCase{SetThreads, "2", ""}, TValueCase{SetThreads, "0", "--threads"},
        TValueCase{SetThreads, "1025", "--threads"}, TValueCase{SetShard, "0/4", ""}, TValueCase{SetShard, "3/4", ""},
        TValueCase{SetShard, "4/4", "--shard needs I/N with 0 <= I < N"}, TValueCase{SetShard, "1/0", "--shard"},
        TValueCase{SetShard, "-1/4", "--shard"}, TValueCase{SetShard, "1", "--shard"},
        TValueCase{SetShard, "1/4/2", "--shard"}, TValueCase{SetShard, "1e0/4", "--shard"},
        TValueCase{SetOutFile, "table.csv", ""}, TValueCase{SetOutFile, "", "--out needs a file name"},
        TValueCase{SetOutFile, "dir/", "the folder"}, TValueCase{SetPlotFile, "ber.png", ""},
        TValueCase{SetPlotFile, "ber.svg", ""}, TValueCase{SetPlotFile, "ber.pdf", ""},
        TValueCase{SetPlotFile, "ber.gif", "ending in .png, .svg or .pdf"}, TValueCase{SetPlotFile, "ber", "ending in"},
        TValueCase{SetPlotFile, "", "--plot needs a file name"}));

// The same request is checked after each change: the defaults pass, a shard alone fails, the shard
// with a bit budget passes, and --max-bits, which belongs to the event budget, makes it fail
// again.
TEST(BerRequest, BitsExcludeTheEventBudgetAndShardsNeedBits) {
  BerRequest request;
  EXPECT_EQ(CheckBerRequest(request), "");
  ASSERT_EQ(SetShard(request, "1/2"), "");
  EXPECT_NE(CheckBerRequest(request).find("--shard needs --bits"), std::string::npos);
  ASSERT_EQ(SetBitBudget(request, "1e6"), "");
  EXPECT_EQ(CheckBerRequest(request), "");
  ASSERT_EQ(SetMaxBits(request, "1e6"), "");
  EXPECT_NE(CheckBerRequest(request).find("--bits does not go with"), std::string::npos);
  BerRequest sameFile;
  ASSERT_EQ(SetOutFile(sameFile, "dir/ber.png"), "");
  // The two texts differ but name one path, so the check has to compare normalised paths, not
  // strings.
  ASSERT_EQ(SetPlotFile(sameFile, "dir/./ber.png"), "");
  EXPECT_EQ(CheckBerRequest(sameFile), "--out and --plot name the same file");
}

}  // namespace
