/*
 * Checks a model of a recording channel against tabulated values, numerical derivatives and a slow
 * convolution written out by hand. A channel value holds shape, density, phase and truncation; its
 * transition response s(t) gives the bit response p as half the difference of two neighbouring
 * samples of s. ReadBack turns p and the written bits into samples, and AddTransitionJitter then
 * adds to those same samples the change caused by shifting transitions, so both calls must get the
 * same bits and first sample. The last tests cover the text form of a channel and the ranges it
 * accepts.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "channel/recording/RecordingChannel.h"

namespace {

// The tabulated values carry nine decimals, so their own rounding of up to 5e-10 fits within this
// tolerance.
constexpr double kExact = 1e-9;

// The defaults, phase 0 and truncation 64, are also what ParseRecordingChannel fills in, so a test
// that names only shape and density runs on the channel a user would get from text.
TRecordingChannel Channel(TTransitionShape shape, double density, double phase = 0, int truncation = 64) {
  return {shape, density, phase, truncation};
}

// The check values of the bit response at phase 0, m = -3 ... 4.
struct TBitResponseCase {
  TTransitionShape shape;
  double density;
  // Indexed by m + 3, so p[3] is m = 0 and p[4] is m = 1. The centre of symmetry lies between
  // those two: the Lorentzian row is odd about it, the tanh row even.
  std::array<double, 8> p;
};

class BitResponseCheckValues : public testing::TestWithParam<TBitResponseCase> {};

TEST_P(BitResponseCheckValues, MatchNearTheCentre) {
  const TBitResponseCase& c = GetParam();
  const TSampledResponse p = SampledBitResponse(Channel(c.shape, c.density));
  EXPECT_EQ(p.first, -64);
  EXPECT_EQ(p.values.size(), 130u);  // m = -64 ... 65
  for (int m = -3; m <= 4; ++m) EXPECT_NEAR(p.At(m), c.p[m + 3], kExact) << "m = " << m;
  // One step beyond either end of the stored range, At must give exactly zero instead of reading
  // outside the values.
  EXPECT_EQ(p.At(-65), 0.0);
  EXPECT_EQ(p.At(66), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BitResponseCheckValues,
                         testing::Values(TBitResponseCase{TTransitionShape::Lorentz,
                                                          2.5,
                                                          {0.029480511, 0.066484941, 0.164428611, 0.195121951,
                                                           -0.195121951, -0.164428611, -0.066484941, -0.029480511}},
                                         TBitResponseCase{TTransitionShape::Tanh,
                                                          2,
                                                          {0.023519164, 0.064285714, 0.15, 0.25, 0.25, 0.15,
                                                           0.064285714, 0.023519164}}));

TEST(BitResponse, LorentzEnergyAndTanhSum) {
  const TSampledResponse lorentz = SampledBitResponse(Channel(TTransitionShape::Lorentz, 2.5));
  double energy = 0, lorentzSum = 0;
  for (double p : lorentz.values) energy += p * p, lorentzSum += p;
  EXPECT_NEAR(energy, 0.141509884, kExact);
  EXPECT_NEAR(lorentzSum, 0.0, 1e-15);  // odd about m = 1/2 at phase 0
  const TSampledResponse tanh = SampledBitResponse(Channel(TTransitionShape::Tanh, 2));
  double tanhSum = 0;
  for (double p : tanh.values) tanhSum += p;
  // The sum telescopes to (s(65) - s(-65)) / 2. The tanh step runs from -1 to 1, which gives 1;
  // the Lorentzian pulse is equal at both ends, which gives the 0 above.
  EXPECT_NEAR(tanhSum, 1.000000000, kExact);
}

TEST(BitResponse, PhaseShiftsTheSamples) {
  const TRecordingChannel channel = Channel(TTransitionShape::Erf, 1.5, 0.25, 8);
  const TSampledResponse p = SampledBitResponse(channel);
  EXPECT_EQ(p.first, -8);
  EXPECT_EQ(p.values.size(), 18u);
  // Sample m is taken at m + phase and its neighbour one bit earlier, hence m + 0.25 and m - 0.75.
  // Truncation 8 gives m = -8 ... 9, one more on the right because of that earlier neighbour.
  for (int m = -8; m <= 9; ++m)
    EXPECT_DOUBLE_EQ(p.At(m), (TransitionResponse(channel, m + 0.25) - TransitionResponse(channel, m - 0.75)) / 2);
}

struct TShapeCase {
  TTransitionShape shape;
  double density;
  double low, high;  // s(-Ds/2), s(+Ds/2)
};

class TransitionShape : public testing::TestWithParam<TShapeCase> {};

// Fixes the meaning of density for each shape: the Lorentzian is an even pulse of height 1, down
// to 0.5 at both points, while tanh and erf are odd steps between -1 and 1, so they read -0.5 and
// 0.5.
TEST_P(TransitionShape, HalfHeightAtHalfTheDensity) {
  const TShapeCase& c = GetParam();
  const TRecordingChannel channel = Channel(c.shape, c.density);
  EXPECT_NEAR(TransitionResponse(channel, -c.density / 2), c.low, 1e-15);
  EXPECT_NEAR(TransitionResponse(channel, c.density / 2), c.high, 1e-15);
}

// T s'(t) against a central difference, over the whole response.
TEST_P(TransitionShape, SlopeIsTheDerivative) {
  const TShapeCase& c = GetParam();
  const TRecordingChannel channel = Channel(c.shape, c.density);
  // A compromise: the central difference errs by about h squared, 1e-12, and rounding divided by h
  // adds about 1e-10. Both stay under the 1e-9 tolerance; a much smaller h would let the rounding
  // exceed it.
  const double h = 1e-6;
  for (double t = -4 * c.density; t <= 4 * c.density; t += 0.0625 * c.density) {
    const double difference = (TransitionResponse(channel, t + h) - TransitionResponse(channel, t - h)) / (2 * h);
    EXPECT_NEAR(TransitionSlope(channel, t), difference, 1e-9) << "t = " << t;
  }
  const TSampledResponse q = SampledTransitionSlope(channel);
  EXPECT_EQ(q.first, -64);
  // m = -64 ... 64, one fewer than the bit response, since a slope sample needs no earlier
  // neighbour.
  EXPECT_EQ(q.values.size(), 129u);
  EXPECT_DOUBLE_EQ(q.At(3), TransitionSlope(channel, 3));
}

INSTANTIATE_TEST_SUITE_P(Shapes, TransitionShape,
                         testing::Values(TShapeCase{TTransitionShape::Lorentz, 2.5, 0.5, 0.5},
                                         TShapeCase{TTransitionShape::Lorentz, 0.7, 0.5, 0.5},
                                         TShapeCase{TTransitionShape::Tanh, 2, -0.5, 0.5},
                                         TShapeCase{TTransitionShape::Tanh, 3.3, -0.5, 0.5},
                                         TShapeCase{TTransitionShape::Erf, 1.5, -0.5, 0.5},
                                         TShapeCase{TTransitionShape::Erf, 4, -0.5, 0.5}));

// r_n = sum over every k of x_k p_{n-k}, x_k = -1 outside the frame, written out.
std::vector<double> DirectReadBack(const TSampledResponse& p, const std::vector<std::uint8_t>& c, long firstSample,
                                   std::size_t count) {
  std::vector<double> r(count);
  const long last = p.first + static_cast<long>(p.values.size()) - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const long n = firstSample + static_cast<long>(i);
    // The bits whose n - k falls within the stored part of p. With p from -64 to 65 and n = 0, k
    // runs from -65 to 64.
    for (long k = n - last; k <= n - p.first; ++k) {
      const bool inFrame = k >= 0 && k < static_cast<long>(c.size());
      // Maps bit 0 to -1 and bit 1 to +1. Positions outside the frame count as -1, the same as a
      // written 0.
      const double x = inFrame ? 2.0 * c[k] - 1 : -1.0;
      r[i] += x * p.At(n - k);
    }
  }
  return r;
}

class ReadBackTest : public testing::TestWithParam<TRecordingChannel> {};

TEST_P(ReadBackTest, EqualsTheDirectSumEverywhere) {
  const TSampledResponse p = SampledBitResponse(GetParam());
  const std::vector<std::uint8_t> c{1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1};
  const long truncation = GetParam().truncation;
  const long firstSample = -truncation - 5;
  // The frame affects n = -truncation ... truncation + 11, so the window holds five samples before
  // that and six after it, where only the quiet level remains.
  const std::size_t count = c.size() + 2 * truncation + 12;  // past every sample the frame reaches
  std::vector<double> r(count);
  ReadBack(p, c, firstSample, r);
  const std::vector<double> expected = DirectReadBack(p, c, firstSample, count);
  for (std::size_t i = 0; i < count; ++i) EXPECT_NEAR(r[i], expected[i], 1e-13) << "n = " << firstSample + long(i);
}

// The last channel cuts the Lorentzian where it is still about 0.02 high, so the agreement cannot
// depend on p having died out at its ends.
INSTANTIATE_TEST_SUITE_P(Channels, ReadBackTest,
                         testing::Values(Channel(TTransitionShape::Lorentz, 2.5), Channel(TTransitionShape::Tanh, 2),
                                         Channel(TTransitionShape::Erf, 3.5, 0.5, 16),
                                         Channel(TTransitionShape::Lorentz, 1.5, 0.3, 5)));

TEST(ReadBack, QuietMediumReadsTheQuietLevel) {
  // No written 1: every sample is -sum p (0 for the Lorentzian at phase 0, -1 for tanh).
  const std::vector<std::uint8_t> zeros(20, 0);
  std::vector<double> r(40);
  // The window starts ten samples before the twenty bits and ends ten after them, so a seam
  // between the frame and its surroundings would show up.
  ReadBack(SampledBitResponse(Channel(TTransitionShape::Tanh, 2)), zeros, -10, r);
  for (double v : r) EXPECT_NEAR(v, -1.0, 1e-12);
}

class JitterTest : public testing::TestWithParam<TRecordingChannel> {};

TEST_P(JitterTest, NoShiftAddsNothing) {
  const TRecordingChannel channel = GetParam();
  const std::vector<std::uint8_t> c{0, 1, 1, 0, 1, 0, 0, 1};
  // A non-zero start shows that the jitter is added to the samples and does not overwrite them;
  // the exact comparison below demands a contribution of exactly zero.
  std::vector<double> r(100, 0.25);
  // One shift per bit plus one, because a frame ending in 1 has a further transition back to the
  // quiet level just after its last bit.
  const std::vector<double> epsilon(c.size() + 1, 0.0);
  AddTransitionJitter(channel, c, epsilon, -40, r);
  for (double v : r) EXPECT_EQ(v, 0.25);
}

// One transition shifted by epsilon: every sample within Kt of it moves by
// d (s(t - epsilon) - s(t)), and nothing else moves.
TEST_P(JitterTest, OneShiftMovesOneTransition) {
  const TRecordingChannel channel = GetParam();
  const std::vector<std::uint8_t> c{0, 0, 1, 1, 1, 0};  // transitions +1 at k = 2, -1 at k = 5
  const long firstSample = -channel.truncation - 10;
  const std::size_t count = c.size() + 2 * channel.truncation + 20;
  for (long shifted : {2L, 5L, 6L}) {  // 6: no transition there
    std::vector<double> epsilon(c.size() + 1, 0.0);
    epsilon[shifted] = 0.37;
    std::vector<double> r(count, 0.0);
    AddTransitionJitter(channel, c, epsilon, firstSample, r);
    const double d = shifted == 2 ? 1 : shifted == 5 ? -1 : 0;
    for (std::size_t i = 0; i < count; ++i) {
      const long n = firstSample + static_cast<long>(i);
      const double t = static_cast<double>(n - shifted) + channel.phase;
      // The reach is counted in whole bits from the unshifted position, without phase or epsilon.
      // With truncation 64 and the transition at 2, samples -62 ... 66 move.
      const bool reached = std::abs(n - shifted) <= channel.truncation;
      const double expected =
          reached ? d * (TransitionResponse(channel, t - 0.37) - TransitionResponse(channel, t)) : 0.0;
      EXPECT_EQ(r[i], expected) << "k = " << shifted << ", n = " << n;
    }
  }
}

// For shapes whose response settles well within Kt, the jittered read-back is
// the sum of the shifted transitions themselves: exact, not first order.
TEST(Jitter, ReadBackWithJitterIsTheShiftedWaveform) {
  for (const TRecordingChannel& channel : {Channel(TTransitionShape::Tanh, 2), Channel(TTransitionShape::Erf, 3)}) {
    const std::vector<std::uint8_t> c{1, 1, 0, 0, 1, 1, 1};  // transitions at 0 (+), 2 (-), 4 (+) and 7 (-)
    // Only entries 0, 2, 4 and 7 belong to transitions. The others, such as 0.9 at k = 1, are
    // large on purpose and must have no effect.
    const std::vector<double> epsilon{-0.6, 0.9, 0.45, 0.3, 0.2, 0.1, 0.05, -0.25};
    // Samples -20 ... 29 lie at most 29 bits from any of the transitions, well inside the
    // truncation of 64, so no shifted transition is cut off.
    const long firstSample = -20;
    std::vector<double> r(50);
    ReadBack(SampledBitResponse(channel), c, firstSample, r);
    AddTransitionJitter(channel, c, epsilon, firstSample, r);
    for (std::size_t i = 0; i < r.size(); ++i) {
      const double t = static_cast<double>(firstSample + static_cast<long>(i));
      // r(t) = sum_k d_k s(t - k - eps_k) plus the quiet medium's level -sum p = -1.
      const double expected = TransitionResponse(channel, t - 0 + 0.6) - TransitionResponse(channel, t - 2 - 0.45) +
                              TransitionResponse(channel, t - 4 - 0.2) - TransitionResponse(channel, t - 7 + 0.25) - 1;
      EXPECT_NEAR(r[i], expected, 1e-12) << "n = " << firstSample + long(i);
    }
  }
}

TEST(Jitter, WrongNumberOfShiftsThrows) {
  const std::vector<std::uint8_t> c(4, 1);
  std::vector<double> r(10);
  // Four bits need five shifts, so a vector as long as the frame is one short.
  const std::vector<double> epsilon(4, 0.0);
  EXPECT_THROW(AddTransitionJitter(Channel(TTransitionShape::Lorentz, 2), c, epsilon, 0, r), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Channels, JitterTest,
                         testing::Values(Channel(TTransitionShape::Lorentz, 2.5),
                                         Channel(TTransitionShape::Tanh, 2, 0.5),
                                         Channel(TTransitionShape::Erf, 1.5, 0, 8)));

struct TParseCase {
  const char* text;
  TTransitionShape shape;
  double density;
};

class ParseChannel : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseChannel, ReadsShapeAndDensity) {
  const TRecordingChannel channel = ParseRecordingChannel(GetParam().text);
  EXPECT_EQ(channel.shape, GetParam().shape);
  EXPECT_EQ(channel.density, GetParam().density);
  EXPECT_EQ(channel.phase, 0.0);
  EXPECT_EQ(channel.truncation, 64);
}

// Density 10 is the top of the accepted range and is itself allowed; 10.5 appears among the
// rejected texts.
INSTANTIATE_TEST_SUITE_P(Texts, ParseChannel,
                         testing::Values(TParseCase{"lorentz:2.5", TTransitionShape::Lorentz, 2.5},
                                         TParseCase{"tanh:2", TTransitionShape::Tanh, 2},
                                         TParseCase{"erf:1.5", TTransitionShape::Erf, 1.5},
                                         TParseCase{"lorentz:10", TTransitionShape::Lorentz, 10},
                                         TParseCase{"erf:0.01", TTransitionShape::Erf, 0.01}));

class ParseChannelRejects : public testing::TestWithParam<const char*> {};

TEST_P(ParseChannelRejects, WithOneLineForTheUser) {
  try {
    ParseRecordingChannel(GetParam());
    // Reached only if the parser returns normally. An exception of another type is not caught here
    // and fails the test as well.
    ADD_FAILURE() << "accepted \"" << GetParam() << "\"";
  } catch (const std::invalid_argument& error) {
    const std::string message = error.what();
    // The message must quote the whole rejected text and stay on one line.
    EXPECT_NE(message.find(GetParam()), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// Several of these would pass a bare strtod, which skips the blank in "lorentz: 2", stops quietly
// at the x of "2x" and reads nan and inf as numbers. Shape names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(Texts, ParseChannelRejects,
                         testing::Values("lorentz", "lorentz:", "lorentz:0", "lorentz:-1", "lorentz:10.5", "tanh:2x",
                                         "gauss:2", "Lorentz:2", ":2", "tanh:nan", "erf:inf", "lorentz: 2"));

// The sampling functions check the channel themselves, so one built by hand without the parser is
// still refused. The NaN phase needs a test of its own kind, as ordinary range comparisons with
// NaN are false.
TEST(RecordingChannel, ChecksRejectOutOfRange) {
  EXPECT_THROW(SampledBitResponse(Channel(TTransitionShape::Lorentz, 0)), std::invalid_argument);
  EXPECT_THROW(SampledBitResponse(Channel(TTransitionShape::Lorentz, 10.01)), std::invalid_argument);
  EXPECT_THROW(SampledBitResponse(Channel(TTransitionShape::Tanh, 2, 0, 0)), std::invalid_argument);
  EXPECT_THROW(SampledTransitionSlope(Channel(TTransitionShape::Erf, 2, NAN)), std::invalid_argument);
  EXPECT_NO_THROW(CheckRecordingChannel(Channel(TTransitionShape::Erf, 10)));
}

}  // namespace
