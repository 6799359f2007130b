// The error events the detection window shades on a recording channel's
// trellis: each one's squared distance is that of its error sequence through
// the target, sum_k (sum_i g_i e_{k-i})^2, and on E2PR4 it is the ideal
// channel's own event distance, computed apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/runs/RunDetection.h"
#include "channel/runs/TargetRunEvents.h"
#include "testkit/SeriesRuns.h"

namespace {

std::vector<std::uint8_t> Bits(const std::string& text) {
  std::vector<std::uint8_t> bits;
  for (char c : text) bits.push_back(c == '1');
  return bits;
}

TEST(TargetRunEvents, EachEventsDistanceIsItsErrorSequenceThroughTheTarget) {
  struct TCase {
    const char* target;
    const char* sent;
    const char* detected;
    std::int64_t start, length, samplesEnd;
    double distanceSquared;
  };
  // e = detected - sent; the distances are those of e convolved with g.
  const TCase cases[] = {
      {"pr4", "0000000000", "0001000000", 3, 1, 6, 2},    // e = 1
      {"pr4", "0000000000", "0001010000", 3, 3, 8, 2},    // e = 1 0 1: one event, PR4's long one
      {"pr4", "0000100000", "0000010000", 4, 2, 8, 4},    // e = -1 1
      {"epr4", "0000000000", "0010000000", 2, 1, 6, 4},   // e = 1
      {"epr4", "0000000000", "0011000000", 2, 2, 7, 10},  // e = 1 1
      {"epr4", "0001000000", "0010100000", 2, 3, 8, 4},   // e = 1 -1 1
      {"e2pr4", "0001000000", "0010100000", 2, 3, 9, 6},  // e = 1 -1 1
      {"epr4", "0000000000", "0000000001", 9, 1, 13, 4},  // at the last bit: its samples run into the tail
  };
  for (const TCase& c : cases) {
    const std::vector<TTargetRunEvent> events =
        FindTargetRunEvents(NamedTarget(c.target), Bits(c.sent), Bits(c.detected));
    ASSERT_EQ(events.size(), 1u) << c.target << " " << c.detected;
    EXPECT_EQ(events[0].event.start, c.start) << c.target << " " << c.detected;
    EXPECT_EQ(events[0].event.length, c.length) << c.target << " " << c.detected;
    EXPECT_EQ(events[0].samplesEnd, c.samplesEnd) << c.target << " " << c.detected;
    EXPECT_DOUBLE_EQ(events[0].distanceSquared, c.distanceSquared) << c.target << " " << c.detected;
  }
  EXPECT_TRUE(FindTargetRunEvents(NamedTarget("pr4"), Bits("0110"), Bits("0110")).empty());
  EXPECT_THROW(FindTargetRunEvents(NamedTarget("pr4"), Bits("0110"), Bits("011")), std::invalid_argument);
}

// E2PR4 runs at a low SNR, read by the ideal channel's detector: the same events, the same distances.
TEST(TargetRunEvents, OnE2pr4TheyAreTheIdealChannelsEvents) {
  const std::vector<TRunRecord> runs = SeriesRuns(40);
  int compared = 0;
  for (int n = 1; n <= 40; ++n) {
    const TRunDetection ideal = DetectRun(runs[n - 1].rawBits, runs[n - 1].precodedBits, 4.0, 1, n);
    const std::vector<TTargetRunEvent> events =
        FindTargetRunEvents(NamedTarget("e2pr4"), std::span(ideal.sentPrecoded).first(kBitsPerRun),
                            std::span(ideal.viterbiPrecoded).first(kBitsPerRun));
    ASSERT_EQ(events.size(), ideal.events.size()) << "run " << n;
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].event.start, ideal.events[i].start) << "run " << n;
      EXPECT_EQ(events[i].samplesEnd, EventSamplesEnd(ideal.events[i])) << "run " << n;
      EXPECT_NEAR(events[i].distanceSquared, EventSquaredDistance(ideal, ideal.events[i]), 1e-9) << "run " << n;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0) << "4 dB makes errors in 40 runs";
}

}  // namespace
