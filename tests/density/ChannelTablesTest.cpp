// The channel's tables of read-back shapes and of targets: every word reads
// back to its row, a fixed target's least distance is TargetDistance's (and
// the known one), and each shape's row evaluates and names the shape the
// channel's functions and SNR conversions use.

#include <gtest/gtest.h>

#include <cmath>

#include "channel/recording/ChannelLimits.h"
#include "channel/recording/PeakSnr.h"
#include "channel/recording/RecordingChannel.h"
#include "channel/recording/TransitionShapes.h"
#include "channel/targets/GaussianTail.h"
#include "channel/targets/TargetTable.h"

namespace {

// Expected values written by hand, so the table is checked against something other than its own
// search.
struct TKnownTarget {
  const char* name;
  std::vector<double> g;
  double leastDistanceSquared;
};

TEST(TargetTable, FixedTargetsHoldTheirCoefficientsAndLeastDistance) {
  // A single wrong bit gives the sum of g squared: 1 + 1 = 2 for pr4, but 1 + 4 + 4 + 1 = 10 for
  // e2pr4. There the error +1 -1 +1 does better: it leaves 1, 1, -1, 0, 1, -1, -1, whose squares
  // sum to 6.
  const TKnownTarget known[] = {{"pr4", {1, 0, -1}, 2}, {"epr4", {1, 1, -1, -1}, 4}, {"e2pr4", {1, 2, 0, -2, -1}, 6},
                                {"pr2", {1, 2, 1}, 4},  {"pr1221", {1, 2, 2, 1}, 4}, {"dicode", {1, -1}, 2}};
  for (const TKnownTarget& target : known) {
    const TTargetRow* row = TargetRowNamed(target.name);
    // Fatal, because the row is dereferenced below; a missing row ends the whole test, not just
    // this target's turn.
    ASSERT_NE(row, nullptr) << target.name;
    EXPECT_EQ(row->g, target.g) << target.name;
    EXPECT_EQ(row->Memory(), static_cast<int>(target.g.size()) - 1) << target.name;
    ASSERT_TRUE(row->leastDistance) << target.name;
    EXPECT_DOUBLE_EQ(row->leastDistance->distanceSquared, target.leastDistanceSquared) << target.name;
    // The search runs afresh here and is compared with EXPECT_EQ, so the table's figure must match
    // it to the last bit, while the hand-written value above is allowed rounding.
    const TTargetMinimumDistance searched = FindTargetMinimumDistance(NamedTarget(target.name));
    EXPECT_EQ(row->leastDistance->distanceSquared, searched.distanceSquared) << target.name;
    EXPECT_EQ(row->leastDistance->BitErrorsPerEvent(), searched.BitErrorsPerEvent()) << target.name;
    EXPECT_EQ(NamedTarget(target.name).g, target.g) << target.name;
  }
}

TEST(TargetTable, GeneralisedTargetsAndTheOtherWords) {
  for (int length = 2; length <= 5; ++length) {
    const TTargetRow* row = TargetRowNamed("gpr:" + std::to_string(length));
    ASSERT_NE(row, nullptr) << length;
    EXPECT_TRUE(row->Generalised());
    EXPECT_EQ(row->Memory(), length - 1);
    EXPECT_FALSE(row->leastDistance) << "its coefficients come with its design";
  }
  // These compare pointers: the short words must lead to the very same row as gpr:5, not to a copy
  // of it.
  EXPECT_EQ(TargetRowNamed("gpr"), TargetRowNamed("gpr:5"));
  EXPECT_EQ(TargetRowNamed("optimised"), TargetRowNamed("gpr:5"));
  EXPECT_EQ(TargetRowNamed("gpr:5")->title, "optimised") << "as the detection window has always shown it";
  // Lengths just outside 2 to 5, wrong case, a missing colon and the empty word all give a null
  // row rather than an exception.
  for (const char* unknown : {"gpr:1", "gpr:6", "PR4", "", "epr5", "gpr5"})
    EXPECT_EQ(TargetRowNamed(unknown), nullptr) << unknown;
  EXPECT_THROW(NamedTarget("gpr:5"), std::invalid_argument) << "a generalised target has no fixed coefficients";
}

TEST(TargetTable, EachSurfaceOffersItsTargets) {
  std::vector<std::string> window, commands;
  for (const TTargetRow& row : TargetTable()) {
    if (OffersTarget(kWindowChannelLimits, row)) window.emplace_back(row.name);
    if (OffersTarget(kCommandChannelLimits, row)) commands.emplace_back(row.name);
  }
  // Vector equality also fixes the table's order. The dicode row exists but appears in neither
  // list, and the window takes just the longest generalised target.
  EXPECT_EQ(window, (std::vector<std::string>{"pr4", "epr4", "e2pr4", "gpr:5", "pr2", "pr1221"}));
  EXPECT_EQ(commands,
            (std::vector<std::string>{"pr4", "epr4", "e2pr4", "gpr:2", "gpr:3", "gpr:4", "gpr:5", "pr2", "pr1221"}));
}

TEST(TransitionShapes, EachRowIsItsShapesWordResponseAndSnr) {
  struct TKnownShape {
    const char* name;
    TTransitionShape shape;
    double responseAtHalfDs;  // s(Ds/2): half height, or half the step
    bool transitionSnr;
  };
  const TKnownShape known[] = {{"lorentz", TTransitionShape::Lorentz, 0.5, true},
                               {"tanh", TTransitionShape::Tanh, 0.5, false},
                               {"erf", TTransitionShape::Erf, 0.5, false}};
  // A shape added to the table without a known entry here fails at once.
  ASSERT_EQ(TransitionShapes().size(), std::size(known));
  for (const TKnownShape& shape : known) {
    ASSERT_EQ(ShapeNamed(shape.name), shape.shape) << shape.name;
    const TTransitionShapeRow& row = ShapeRow(shape.shape);
    EXPECT_EQ(row.name, shape.name);
    TRecordingChannel channel;
    channel.shape = shape.shape;
    channel.density = 2;
    // At density 2, Ds/2 is 1.0, the time passed here.
    EXPECT_NEAR(TransitionResponse(channel, 1.0), shape.responseAtHalfDs, 1e-12) << shape.name;
    EXPECT_EQ(TransitionResponse(channel, 0.3), row.response(0.3, 2)) << shape.name;
    EXPECT_EQ(TransitionSlope(channel, 0.3), row.slope(0.3, 2)) << shape.name;
    // The slope is the response's derivative.
    const double h = 1e-6;
    // With h = 1e-6 the central difference errs by about h squared, 1e-12, plus rounding near
    // 1e-16 / h = 1e-10, both well inside 1e-8.
    EXPECT_NEAR(row.slope(0.3, 2), (row.response(0.3 + h, 2) - row.response(0.3 - h, 2)) / (2 * h), 1e-8) << shape.name;
    EXPECT_EQ(TransitionSnrOffsetDb(channel).has_value(), shape.transitionSnr) << shape.name;
    EXPECT_EQ(ParseRecordingChannel(std::string(shape.name) + ":2").shape, shape.shape) << shape.name;
  }
  EXPECT_FALSE(ShapeNamed("gauss"));
  EXPECT_FALSE(ShapeNamed("Lorentz"));
}

TEST(GaussianTail, IsTheNormalsUpperTail) {
  EXPECT_EQ(GaussianTail(0), 0.5);
  EXPECT_NEAR(GaussianTail(1.959963984540054), 0.025, 1e-15);
  EXPECT_NEAR(GaussianTail(-1), 1 - GaussianTail(1), 1e-15);
  // The tail at 6 is near 1e-9, so the check is on the ratio; an absolute tolerance of 1e-15 would
  // let a relative error of 1e-6 pass.
  EXPECT_NEAR(GaussianTail(6) / 9.865876450377e-10, 1, 1e-11);
}

}  // namespace
