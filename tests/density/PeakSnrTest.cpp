/*
 * Checks the conversion from peak SNR to noise sigma, the energy of a bit's response and the dB
 * offsets to other SNR measures. Lorentz results are held against a table, a closed form and a
 * quadrature; tanh and erf energies against a plain sum built from the transition response. The
 * cases vary only shape and density, as the Channel helper fixes the remaining fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "channel/recording/PeakSnr.h"

namespace {

TRecordingChannel Channel(TTransitionShape shape, double density) { return {shape, density, 0, 64}; }

TEST(PeakSnr, SigmaIsTheAmplitudeRatio) {
  EXPECT_DOUBLE_EQ(SigmaForPeakSnrDb(0), 1.0);
  EXPECT_DOUBLE_EQ(SigmaForPeakSnrDb(20), 0.1);
  // Goes back from sigma to dB as a power ratio, 1 / sigma^2, so a confusion of factors 10 and 20
  // would show.
  EXPECT_NEAR(10 * std::log10(1 / (SigmaForPeakSnrDb(22) * SigmaForPeakSnrDb(22))), 22.0, 1e-12);
}

struct TOffsetCase {
  double density;
  // Agrees with 10 log10(pi Ds / 8) to three decimals: Ds 2 gives 10 log10(0.7854) = -1.049.
  double offsetDb;
};

class TransitionSnrOffset : public testing::TestWithParam<TOffsetCase> {};

TEST_P(TransitionSnrOffset, MatchesTheTable) {
  const std::optional<double> offset = TransitionSnrOffsetDb(Channel(TTransitionShape::Lorentz, GetParam().density));
  // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(offset.has_value());
  EXPECT_NEAR(*offset, GetParam().offsetDb, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Densities, TransitionSnrOffset,
                         testing::Values(TOffsetCase{1.5, -2.298}, TOffsetCase{2.0, -1.049}, TOffsetCase{2.5, -0.080},
                                         TOffsetCase{3.0, 0.712}, TOffsetCase{3.5, 1.381}));

// A step settles at a nonzero level instead of decaying, so the energy of a single transition is
// not finite and there is no offset to give.
TEST(TransitionSnrOffset, AbsentForSteps) {
  EXPECT_FALSE(TransitionSnrOffsetDb(Channel(TTransitionShape::Tanh, 2)).has_value());
  EXPECT_FALSE(TransitionSnrOffsetDb(Channel(TTransitionShape::Erf, 2)).has_value());
}

class LorentzBitEnergy : public testing::TestWithParam<double> {};

// The closed form against the quadrature of the same integral, and SNR_b's offset from it.
TEST_P(LorentzBitEnergy, ClosedFormIsTheIntegral) {
  const TRecordingChannel channel = Channel(TTransitionShape::Lorentz, GetParam());
  const double closed = BitResponseEnergy(channel);
  EXPECT_NEAR(BitResponseEnergyByQuadrature(channel), closed, 1e-11 * closed);
  const double ds = GetParam();
  // The argument is half the bit energy, as in StepBitEnergy below. At Ds 1 it is pi / 32 = 0.098,
  // about -10.08 dB.
  EXPECT_NEAR(BitSnrOffsetDb(channel), 10 * std::log10(std::numbers::pi * ds / (16 * (1 + ds * ds))), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Densities, LorentzBitEnergy, testing::Values(0.25, 1.0, 1.5, 2.5, 3.5, 6.0, 10.0));

// tanh and erf: the quadrature against a plain fine trapezoid sum of p(t)^2
// (smooth, exponentially decaying: the trapezoid rule converges fast).
class StepBitEnergy : public testing::TestWithParam<TRecordingChannel> {};

TEST_P(StepBitEnergy, QuadratureMatchesAFineSum) {
  const TRecordingChannel channel = GetParam();
  // The step is a power of two, so adding it to t is exact here and the grid does not drift. The
  // reach grows with density because the response widens with it.
  const double h = 1.0 / 256, reach = 60 * channel.density;
  double sum = 0;
  for (double t = -reach; t <= reach; t += h) {
    // A bit is a transition and its opposite one bit period later, halved; far from the bit the
    // two cancel, so p decays although each step does not.
    const double p = (TransitionResponse(channel, t) - TransitionResponse(channel, t - 1)) / 2;
    sum += p * p * h;
  }
  EXPECT_NEAR(BitResponseEnergy(channel), sum, 1e-10 * sum);
  EXPECT_DOUBLE_EQ(BitSnrOffsetDb(channel), 10 * std::log10(BitResponseEnergy(channel) / 2));
}

INSTANTIATE_TEST_SUITE_P(Shapes, StepBitEnergy,
                         testing::Values(Channel(TTransitionShape::Tanh, 1), Channel(TTransitionShape::Tanh, 2),
                                         Channel(TTransitionShape::Erf, 1.5), Channel(TTransitionShape::Erf, 3.5)));

TEST(BitEnergy, DenserIsWeaker) {
  // More overlap of the two transitions of a bit: less energy per bit.
  EXPECT_GT(BitResponseEnergy(Channel(TTransitionShape::Tanh, 1.5)),
            BitResponseEnergy(Channel(TTransitionShape::Tanh, 2.5)));
  EXPECT_GT(BitResponseEnergy(Channel(TTransitionShape::Erf, 1.5)),
            BitResponseEnergy(Channel(TTransitionShape::Erf, 2.5)));
}

}  // namespace
