#include <gtest/gtest.h>

#include <string>

#include "channel/detectors/ErrorEvents.h"

namespace {

std::vector<std::uint8_t> Bits(const std::string& text) {
  std::vector<std::uint8_t> bits;
  for (char c : text) bits.push_back(c == '1');
  return bits;
}

}  // namespace

// Events close only after four agreeing bits; three agreeing bits in between keep one event open.
TEST(ErrorEvents, AreStretchesClosedByFourAgreeingBits) {
  struct TCase {
    const char* sent;
    const char* detected;
    std::vector<TErrorEvent> events;
  };
  const TCase cases[] = {
      {"0000000000", "0000000000", {}},
      {"0000000000", "0010000000", {{2, 1}}},
      {"0000000000", "0010001000", {{2, 5}}},          // three agreeing bits between: one event
      {"0000000000", "0100001000", {{1, 1}, {6, 1}}},  // four agreeing bits between: two events
      {"1011001110", "1000001101", {{2, 2}, {8, 2}}},  // differing at 2, 3 and 8, 9
      {"0000000000", "0110001100", {{1, 7}}},
      {"111100001111", "111011101111", {{3, 4}}},
      {"0000000000000", "1010100000101", {{0, 5}, {10, 3}}},
      {"1", "0", {{0, 1}}},
  };
  for (const TCase& c : cases) {
    const std::vector<TErrorEvent> found = FindErrorEvents(Bits(c.sent), Bits(c.detected));
    ASSERT_EQ(found.size(), c.events.size()) << c.sent << " / " << c.detected;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].start, c.events[i].start) << c.detected << " event " << i;
      EXPECT_EQ(found[i].length, c.events[i].length) << c.detected << " event " << i;
    }
    EXPECT_EQ(CountErrorEvents(Bits(c.sent), Bits(c.detected)), c.events.size()) << c.detected;
  }
}

// A target of memory m merges the paths after m agreeing bits: PR4's two
// errors three bits apart are two events, E2PR4's one.
TEST(ErrorEvents, ATargetsMemoryIsTheRunOfAgreeingBitsThatClosesAnEvent) {
  struct TCase {
    int memory;
    const char* detected;  // the sent bits are all 0
    std::vector<TErrorEvent> events;
  };
  const TCase cases[] = {
      {2, "0010001000", {{2, 1}, {6, 1}}},  // three agreeing bits close PR4's event
      {2, "0010100000", {{2, 3}}},          // one agreeing bit does not
      {3, "0010010000", {{2, 4}}},          // two agreeing bits keep EPR4's event open
      {3, "0010001000", {{2, 1}, {6, 1}}}, {4, "0010001000", {{2, 5}}}, {1, "0101000000", {{1, 1}, {3, 1}}},
  };
  for (const TCase& c : cases) {
    const std::vector<TErrorEvent> found = FindErrorEvents(Bits("0000000000"), Bits(c.detected), c.memory);
    ASSERT_EQ(found.size(), c.events.size()) << c.detected << " memory " << c.memory;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].start, c.events[i].start) << c.detected << " memory " << c.memory << " event " << i;
      EXPECT_EQ(found[i].length, c.events[i].length) << c.detected << " memory " << c.memory << " event " << i;
    }
  }
  EXPECT_THROW(FindErrorEvents(Bits("01"), Bits("00"), 0), std::invalid_argument);
}

TEST(ErrorEvents, BitErrorsAreTheDifferingPositions) {
  EXPECT_EQ(CountBitErrors(Bits("0110100"), Bits("0110100")), 0u);
  EXPECT_EQ(CountBitErrors(Bits("0110100"), Bits("1100101")), 3u);
  EXPECT_THROW(CountBitErrors(Bits("01"), Bits("011")), std::invalid_argument);
  EXPECT_THROW(FindErrorEvents(Bits("01"), Bits("0")), std::invalid_argument);
}
