/*
 * Checks the named partial-response targets against values written out by hand. One table of cases
 * drives two parameterised tests: the first compares taps, memory, state count and power with
 * literals, the second recomputes each branch level from the bits of its state. Plain tests then
 * pin the refusal of unknown names and two levels worked by hand.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "channel/targets/PartialResponseTarget.h"

namespace {

struct TTargetCase {
  const char* name;
  std::vector<double> g;
  // A quarter of the sum of squared taps, the mean power for independent levels of +-1/2: e2pr4
  // has (1 + 4 + 0 + 4 + 1) / 4 = 2.5.
  double signalPower;
};

class NamedTargetTest : public testing::TestWithParam<TTargetCase> {};

TEST_P(NamedTargetTest, HasItsTapsAndPower) {
  const TTargetCase& expected = GetParam();
  const TPartialResponseTarget target = NamedTarget(expected.name);
  EXPECT_EQ(target.name, expected.name);
  EXPECT_EQ(target.g, expected.g);
  EXPECT_EQ(target.Memory(), static_cast<int>(expected.g.size()) - 1);
  EXPECT_EQ(target.States(), 1 << target.Memory());
  EXPECT_DOUBLE_EQ(target.SignalPower(), expected.signalPower);
}

// Every branch level against 1/2 sum g_i x_{k-i} written out from the state's bits,
// and, for the (1 - D) family, against sum g_i c_{k-i} on 0/1 levels.
TEST_P(NamedTargetTest, BranchLevelsFollowTheState) {
  const TPartialResponseTarget target = NamedTarget(GetParam().name);
  double sumG = 0;
  for (double gi : target.g) sumG += gi;
  for (int state = 0; state < target.States(); ++state)
    for (int bit = 0; bit <= 1; ++bit) {
      std::vector<int> c{bit};  // c_k, c_{k-1}, ...
      // The lowest state bit is the newest past bit, c_{k-1}; reading them in another order would
      // pair the taps with the wrong bits.
      for (int i = 0; i < target.Memory(); ++i) c.push_back((state >> i) & 1);
      double nrz = 0, zeroOne = 0;
      for (std::size_t i = 0; i < c.size(); ++i) {
        nrz += target.g[i] * (2 * c[i] - 1) / 2;
        zeroOne += target.g[i] * c[i];
      }
      EXPECT_DOUBLE_EQ(target.BranchLevel(state, bit), nrz) << "state " << state << " bit " << bit;
      // The two sums differ by the constant 1/2 sum g_i, which vanishes here. For pr2 it is 2, so
      // 0/1 levels would not match there.
      if (sumG == 0) {
        EXPECT_DOUBLE_EQ(target.BranchLevel(state, bit), zeroOne);
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, NamedTargetTest,
                         testing::Values(TTargetCase{"pr4", {1, 0, -1}, 0.5}, TTargetCase{"epr4", {1, 1, -1, -1}, 1.0},
                                         TTargetCase{"e2pr4", {1, 2, 0, -2, -1}, 2.5},
                                         TTargetCase{"pr2", {1, 2, 1}, 1.5}, TTargetCase{"pr1221", {1, 2, 2, 1}, 2.5},
                                         TTargetCase{"dicode", {1, -1}, 0.5}),
                         [](const testing::TestParamInfo<TTargetCase>& info) { return std::string(info.param.name); });

TEST(NamedTarget, UnknownNameThrows) {
  EXPECT_THROW(NamedTarget("epr5"), std::invalid_argument);
  EXPECT_THROW(NamedTarget(""), std::invalid_argument);
  // Matching is case-sensitive: "pr4" is a known name.
  EXPECT_THROW(NamedTarget("PR4"), std::invalid_argument);
}

TEST(NamedTarget, E2pr4LevelsAreTheProgramsZeroOneLevels) {
  // State 0b0101 = (c_{k-1}, c_{k-2}, c_{k-3}, c_{k-4}) = (1, 0, 1, 0), new bit 1:
  // 1 + 2 - 0 - 2 - 0 = 1.
  EXPECT_DOUBLE_EQ(NamedTarget("e2pr4").BranchLevel(0b0101, 1), 1.0);
  // All ones into state 15 with a new 0: 0 + 2 + 0 - 2 - 1 = -1.
  EXPECT_DOUBLE_EQ(NamedTarget("e2pr4").BranchLevel(0b1111, 0), -1.0);
}

}  // namespace
