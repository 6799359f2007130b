// The registry of random streams: the numbers every table and picture was made
// with, and the compile-time check that keeps them apart.

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "channel/noise/NoiseStreams.h"

static_assert(!NoiseStreamsAreDistinct(std::array{TNoiseStream{1, "a"}, TNoiseStream{2, "b"}, TNoiseStream{1, "c"}}),
              "the check finds a repeated number anywhere in the list");
static_assert(NoiseStreamsAreDistinct(std::array{TNoiseStream{1, "a"}, TNoiseStream{2, "b"}}));

// docs/ber.csv, docs/density-ber.csv and the detection window's runs were drawn from these numbers.
TEST(NoiseStreams, KeepTheNumbersTheTablesWereMadeWith) {
  EXPECT_EQ(kIdealPointBitsStream, 0xBE000001u);
  EXPECT_EQ(kIdealPointNoiseStream, 0xBE000002u);
  EXPECT_EQ(kRecordingPointBitsStream, 0xDE000001u);
  EXPECT_EQ(kRecordingPointNoiseStream, 0xDE000002u);
  EXPECT_EQ(kRecordingPointJitterStream, 0xDE000003u);
  EXPECT_EQ(kIdealRunNoiseStream, 0xFFFFFFFFu);
  EXPECT_EQ(kRecordingRunNoiseStream, 0xFFFFFFFDu);
  EXPECT_EQ(kRecordingRunJitterStream, 0xFFFFFFFBu);
}

TEST(NoiseStreams, EveryStreamHasAPurposeOfItsOwn) {
  std::set<std::string> purposes;
  for (const TNoiseStream& stream : kNoiseStreams) {
    EXPECT_TRUE(purposes.insert(stream.purpose).second) << stream.purpose;
  }
  EXPECT_EQ(purposes.size(), kNoiseStreams.size());
}
