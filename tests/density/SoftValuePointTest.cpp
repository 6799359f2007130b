// A point run for its soft values: the same counts as RunPoint on the same
// chain, a histogram that holds every data bit once whatever the thread count,
// bins that put each LLR where its value says, and the calibration: the exact
// (log-MAP) LLRs of the ideal channel's white noise are calibrated, the
// max-log ones are not at large |LLR|.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "channel/ber/IdealFrames.h"
#include "channel/ber/LlrCalibration.h"
#include "channel/ber/SoftValuePoint.h"
#include "channel/detectors/InputNoise.h"
#include "channel/noise/Noise.h"
#include "channel/recording/RecordingChannel.h"

namespace {

TPointSettings RecordingPoint(const char* detector, long snrMilliDb, std::uint64_t bits) {
  TPointSettings settings;
  settings.recording.emplace();
  settings.recording->channel = ParseRecordingChannel("lorentz:2.5");
  settings.recording->target = NamedTarget("e2pr4");
  settings.detector = ParseDetectorChoice(detector);
  settings.snrMilliDb = snrMilliDb;
  settings.frameBits = 1000;
  settings.maxBits = bits;
  settings.seed = 5;
  settings.threads = 1;
  return settings;
}

// The ideal channel: white Gaussian noise on the E2PR4 target, where the trellis model is exact.
TPointSettings IdealPoint(const char* detector, long snrMilliDb, std::uint64_t bits) {
  TPointSettings settings;
  settings.detector = ParseDetectorChoice(detector);
  settings.snrMilliDb = snrMilliDb;
  settings.frameBits = 4096;
  settings.maxBits = bits;
  settings.seed = 3;
  settings.threads = 2;
  return settings;
}

std::uint64_t Total(std::span<const std::uint64_t> counts) {
  return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
}

// Bins whose ideal sign errors are this many or more are judged; fewer say little either way.
constexpr double kJudgedErrors = 20;

}  // namespace

TEST(SoftValuePoint, CountsAreRunPointsAndTheHistogramHoldsEveryBitOnce) {
  for (const char* detector : {"bcjr", "bcjr:2:logmap"}) {
    const TPointSettings settings = RecordingPoint(detector, 15000, 30000);
    const TSoftValueCounts soft = CollectSoftValues(settings);
    EXPECT_EQ(static_cast<const TPointCounts&>(soft), RunPoint(settings)) << detector;
    EXPECT_EQ(soft.bits, 30000u);
    EXPECT_EQ(Total(soft.llr.Sent(0)) + Total(soft.llr.Sent(1)), soft.bits) << detector;
    std::uint64_t bits = 0, signErrors = 0;
    double magnitudes = 0;
    for (const TLlrMagnitudeBin& bin : soft.llr.Magnitudes())
      bits += bin.bits, signErrors += bin.signErrors, magnitudes += bin.magnitudeSum;
    EXPECT_EQ(bits, soft.bits) << detector;
    EXPECT_EQ(signErrors, soft.llrSignErrors) << detector;
    EXPECT_NEAR(magnitudes, soft.absLlrSum, 1e-9 * soft.absLlrSum) << detector;
    EXPECT_GT(soft.llrSignErrors, 0u) << detector << ": a point with errors shows the calibration";
  }
}

TEST(SoftValuePoint, TheHistogramDoesNotDependOnTheThreadsOrShards) {
  TPointSettings settings = RecordingPoint("bcjr:1", 14000, 3'000'000);
  settings.frameBits = 500;
  const TSoftValueCounts one = CollectSoftValues(settings);
  settings.threads = 3;
  EXPECT_TRUE(CollectSoftValues(settings) == one);  // the sums of every bin too, to the last bit
  TSoftValueCounts other = one;
  other.llr.Add(std::vector<std::uint8_t>{1}, std::vector<double>{2.0});
  EXPECT_FALSE(other == one) << "the comparison reads the histogram";
  settings.shardCount = 2;
  TSoftValueCounts shards = CollectSoftValues(settings);
  settings.shardIndex = 1;
  shards += CollectSoftValues(settings);
  for (int bit : {0, 1}) {
    const std::span<const std::uint64_t> a = shards.llr.Sent(bit), b = one.llr.Sent(bit);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << bit;
  }
  EXPECT_EQ(shards.llrSignErrors, one.llrSignErrors);
}

TEST(SoftValuePoint, ADetectorWithoutSoftOutputIsRefused) {
  for (const char* detector : {"viterbi", "npml:1"})
    EXPECT_THROW(CollectSoftValues(RecordingPoint(detector, 15000, 1000)), std::invalid_argument) << detector;
  EXPECT_THROW(CollectSoftValues(IdealPoint("threshold", 10000, 1000)), std::invalid_argument);
}

TEST(LlrHistogram, EachValueLandsInTheBinItsValueSays) {
  struct TCase {
    double llr;
    std::uint8_t sent;
    int signedBin, magnitudeBin;
    bool signError;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const TCase cases[] = {
      {0.0, 0, kLlrBinsPerSide, 0, true},  // no sign: wrong for either bit
      {0.0, 1, kLlrBinsPerSide, 0, true},
      {-0.1, 0, kLlrBinsPerSide - 1, 0, false},
      {-0.125, 1, kLlrBinsPerSide - 1, 1, true},
      {0.125, 1, kLlrBinsPerSide + 1, 1, false},
      {3.3, 0, kLlrBinsPerSide + 26, 26, true},
      {kLlrReach - 1e-9, 1, 2 * kLlrBinsPerSide - 1, kLlrBinsPerSide - 1, false},
      {1e9, 1, 2 * kLlrBinsPerSide - 1, kLlrBinsPerSide - 1, false},
      {-inf, 0, 0, kLlrBinsPerSide - 1, false},
  };
  for (const TCase& c : cases) {
    TLlrHistogram histogram;
    histogram.Add(std::vector<std::uint8_t>{c.sent}, std::vector<double>{c.llr});
    EXPECT_EQ(TLlrHistogram::SignedBin(c.llr), c.signedBin) << c.llr;
    EXPECT_EQ(histogram.Sent(c.sent)[static_cast<std::size_t>(c.signedBin)], 1u) << c.llr;
    EXPECT_EQ(Total(histogram.Sent(1 - c.sent)), 0u) << c.llr;
    const TLlrMagnitudeBin& bin = histogram.Magnitudes()[static_cast<std::size_t>(c.magnitudeBin)];
    EXPECT_EQ(bin.bits, 1u) << c.llr;
    EXPECT_EQ(bin.signErrors, c.signError ? 1u : 0u) << c.llr;
    EXPECT_DOUBLE_EQ(bin.idealErrorSum, 1 / (1 + std::exp(std::fabs(c.llr)))) << c.llr;
  }
  TLlrHistogram histogram;
  EXPECT_THROW(histogram.Add(std::vector<std::uint8_t>(2), std::vector<double>(3)), std::invalid_argument);
}

TEST(LlrCalibration, ClopperPearsonMatchesItsClosedForms) {
  // k = 0 and k = n have closed forms; 5 of 10 is symmetric about 1/2.
  for (std::uint64_t n : {1u, 10u, 1000u}) {
    const TBinomialInterval none = ClopperPearson95(0, n), all = ClopperPearson95(n, n);
    EXPECT_EQ(none.low, 0);
    EXPECT_NEAR(none.high, 1 - std::pow(0.025, 1.0 / static_cast<double>(n)), 1e-12) << n;
    EXPECT_NEAR(all.low, std::pow(0.025, 1.0 / static_cast<double>(n)), 1e-12) << n;
    EXPECT_EQ(all.high, 1);
  }
  const TBinomialInterval half = ClopperPearson95(5, 10);
  EXPECT_NEAR(half.low, 0.187086, 1e-6);
  EXPECT_NEAR(half.high, 1 - half.low, 1e-12);
  EXPECT_THROW(ClopperPearson95(0, 0), std::invalid_argument);
  EXPECT_THROW(ClopperPearson95(3, 2), std::invalid_argument);
}

TEST(LlrCalibration, BinsGatherTheFineBinsOfTheirWidth) {
  TLlrHistogram histogram;
  const std::vector<double> llr{0.1, -0.9, 1.2, -2.5, 300};
  histogram.Add(std::vector<std::uint8_t>{1, 1, 1, 0, 1}, llr);
  const std::vector<TCalibrationBin> bins = CalibrationBins(histogram, 1);
  ASSERT_EQ(bins.size(), 4u);  // [0, 1), [1, 2), [2, 3) and the last, open one
  EXPECT_EQ(bins[0].bits, 2u);
  EXPECT_EQ(bins[0].signErrors, 1u);
  EXPECT_DOUBLE_EQ(bins[0].meanMagnitude, 0.5);
  EXPECT_DOUBLE_EQ(bins[0].measured, 0.5);
  EXPECT_DOUBLE_EQ(bins[0].ideal, (1 / (1 + std::exp(0.1)) + 1 / (1 + std::exp(0.9))) / 2);
  EXPECT_EQ(bins[1].low, 1);
  EXPECT_EQ(bins[2].signErrors, 0u);
  EXPECT_EQ(bins[3].low, kLlrReach - 1);
  EXPECT_TRUE(std::isinf(bins[3].high));
  for (double width : {0.0, 0.1, 1.3, 2 * kLlrReach})
    EXPECT_THROW(CalibrationBins(histogram, width), std::invalid_argument);
}

// Log-MAP on the ideal channel computes the exact posterior of the model the
// noise follows, so in every bin with enough expected errors the interval
// covers the ideal value. The bits of one error event share their |LLR| and
// are wrong together, which a binomial interval does not allow for: every
// fourth bit alone is near enough independent to judge it.
TEST(LlrCalibration, LogMapOnWhiteNoiseIsCalibrated) {
  constexpr long kSnrMilliDb = 9000;
  constexpr int kFrameBits = 4096, kStride = 4;
  TIdealFrames frames(3, kSnrMilliDb, kFrameBits);
  const TDetectorContext context{E2pr4Target(), 0, "logmap", WhiteInputNoise(SigmaForSnrDb(kSnrMilliDb / 1000.0))};
  const std::unique_ptr<TDetector> detector = BuildDetector("bcjr", context);
  std::vector<std::uint8_t> decisions(kFrameBits), sent;
  std::vector<double> llr(kFrameBits), thinned;
  TLlrHistogram histogram;
  for (std::uint64_t frame = 0; frame < 500; ++frame) {
    detector->Detect({frames.Make(0, frame).input, decisions, llr});
    sent.clear(), thinned.clear();
    for (std::size_t k = frame % kStride; k < llr.size(); k += kStride)
      sent.push_back(frames.Sent(0)[k]), thinned.push_back(llr[k]);
    histogram.Add(sent, thinned);
  }
  int judged = 0;
  for (const TCalibrationBin& bin : CalibrationBins(histogram, 0.5)) {
    if (bin.ideal * static_cast<double>(bin.bits) < kJudgedErrors) continue;
    ++judged;
    EXPECT_LE(bin.interval.low, bin.ideal) << "|LLR| " << bin.low << ": " << bin.measured << " of " << bin.bits;
    EXPECT_GE(bin.interval.high, bin.ideal) << "|LLR| " << bin.low << ": " << bin.measured << " of " << bin.bits;
  }
  EXPECT_GE(judged, 10);
}

// Max-log keeps only the best path on either side: its |LLR| overstates the
// evidence, so from |LLR| 2 on every bin has more signs wrong than the ideal curve allows.
TEST(LlrCalibration, MaxLogIsOverconfidentAtLargeLlr) {
  const TSoftValueCounts soft = CollectSoftValues(IdealPoint("bcjr:maxlog", 9000, 2'000'000));
  int judged = 0;
  for (const TCalibrationBin& bin : CalibrationBins(soft.llr, 0.5)) {
    if (bin.low < 2 || bin.ideal * static_cast<double>(bin.bits) < kJudgedErrors) continue;
    ++judged;
    EXPECT_GT(bin.interval.low, bin.ideal) << "|LLR| " << bin.low << ": " << bin.measured << " of " << bin.bits;
  }
  EXPECT_GE(judged, 8);
}
