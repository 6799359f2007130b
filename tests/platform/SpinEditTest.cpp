// The spin field: its value stays on its grid of steps within its bounds,
// whether stepped, set or typed, and says so once per change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SpinEdit.h"

namespace {

// A field for 0 ... 30 in steps of 0.5 at 12.0, as the detection window's SNR.
class SpinEditTest : public testing::Test {
 protected:
  SpinEditTest() {
    edit.MinValue = 0;
    edit.MaxValue = 30;
    edit.Increment = 0.5;
    edit.Decimals = 1;
    edit.Value = 12;
    edit.OnChange = [this](TObject*) { ++changes; };
  }
  TSpinEdit edit{nullptr};
  int changes = 0;
};

TEST_F(SpinEditTest, StepsStopAtTheBoundsInsteadOfWrappingAround) {
  struct TCase {
    double start, step, expected;
  };
  for (const TCase& c : {TCase{12, 0.5, 12.5}, TCase{12, -3, 9}, TCase{29.5, 3, 30}, TCase{30, 0.5, 30},
                         TCase{1, -3, 0}, TCase{0, -0.5, 0}}) {
    edit.Value = c.start;
    edit.StepBy(c.step);
    EXPECT_EQ(edit.Value, c.expected) << c.start << " by " << c.step;
    EXPECT_EQ(edit.Text(), FormatFloat("0.0", c.expected)) << "the field shows the value";
  }
}

TEST_F(SpinEditTest, TypedTextIsRoundedToTheNearestStepAndClamped) {
  struct TCase {
    const char* typed;
    double expected;
    const char* shown;
  };
  for (const TCase& c :
       {TCase{"7.3", 7.5, "7.5"}, TCase{"7.2", 7.0, "7.0"}, TCase{"45", 30, "30.0"}, TCase{"-2", 0, "0.0"},
        TCase{"1e1", 10, "10.0"}, TCase{"", 10, "10.0"}, TCase{"x", 10, "10.0"}}) {
    edit.TakeText(c.typed);
    EXPECT_EQ(edit.Value, c.expected) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(edit.Text(), c.shown) << "typed \"" << c.typed << "\"";
  }
}

// Every typed number reaches OnTyped as typed, after OnChange, whether taken
// as it is, rounded or clamped; a text that is no number does not.
TEST_F(SpinEditTest, OnTypedTellsTheNumberAsTypedAfterOnChange) {
  std::vector<std::string> told;
  edit.OnChange = [&](TObject*) { told.push_back("change to " + std::string(edit.Text())); };
  edit.OnTyped = [&](double typed) { told.push_back("typed " + std::string(FormatFloat("0.00", typed))); };
  for (const char* typed : {"12.3", "12.5", "40", "-1", "x", "7"}) edit.TakeText(typed);
  EXPECT_EQ(told,
            (std::vector<std::string>{"change to 12.5", "typed 12.30", "typed 12.50", "change to 30.0", "typed 40.00",
                                      "change to 0.0", "typed -1.00", "change to 7.0", "typed 7.00"}));
}

TEST_F(SpinEditTest, OnChangeRunsOnlyWhenTheValueChanges) {
  changes = 0;
  edit.StepBy(0.5);
  edit.Value = 12.5;
  edit.StepBy(30);
  edit.StepBy(1);
  EXPECT_EQ(changes, 2);
}

}  // namespace
