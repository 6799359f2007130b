// The ideal channel with a target of its own, in a real window: T steps the
// target, and the copied lines, the picture and the counts follow it; back on
// E2PR4 the window is as it was, byte for byte and pixel for pixel. Ds, taps
// and jitter, which the ideal channel has none of, are greyed and take no input.

#include <string>
#include <vector>

#include "channel/runs/IdealTargetRun.h"
#include "testkit/SeriesRuns.h"
#include "tests/gui/DetectionSession.h"

using namespace guitest;
using namespace detection_session;

namespace {

// The picture area, as the stored layout places it.
constexpr Rect kPicture{90, 68, 600, 540};
// The Ds field and the up arrow on its right.
constexpr Rect kDensityField{174, 38, 56, 24};
constexpr int kDensityUpX = 222, kDensityUpY = 43;

// Until the region shows `expected` (differences == 0) or anything else (differences > 0).
Image WaitForRegion(DetectionSession& session, Rect region, const Image& expected, bool same, const char* what) {
  Image shown = session.window.grab(region);
  try {
    waitUntil(what, session.program.server.timeout(), [&] {
      shown = session.window.grab(region);
      return (CountDifferences(shown, expected) == 0) == same;
    });
  } catch (const HarnessError&) {
    // Reported by the caller's check.
  }
  return shown;
}

}  // namespace

TEST(DetectionIdealTarget, TStepsTheIdealChannelsTargetAndItsPicture) {
  const TRunRecord first = FirstSeriesRun();
  DetectionSession session({"--snr", "12"});
  ClientWindow& window = session.window;
  session.Run();
  const std::string e2pr4 = session.Copy();
  const Image e2pr4Picture = window.grab(kPicture);

  struct TStep {
    std::vector<const char*> keys;
    const char* target;
  };
  // T and Ctrl+T pass over the optimised target, which needs an equaliser: from E2PR4 round to PR4, and
  // from E2PR4 on to PR2.
  const TStep steps[] = {{{"t"}, "pr4"}, {{"t"}, "epr4"}, {{"ctrl+t", "ctrl+t"}, "pr2"}, {{"ctrl+t"}, "pr1221"}};
  std::string previous = e2pr4;
  for (const TStep& step : steps) {
    for (const char* key : step.keys) window.key(key);
    const std::string lines = session.Copy(previous);
    const TRecordingRun expected = DetectIdealTargetRun(first.precodedBits, NamedTarget(step.target), 12, 1, 1);
    EXPECT_EQ(Field(lines, "Channel"), std::string("ideal target ") + step.target) << step.target;
    EXPECT_EQ(Field(lines, "SNR"), "12.0 dB") << step.target;
    EXPECT_EQ(Numbers(Field(lines, "Target g")), expected.design.target.g) << step.target;
    EXPECT_EQ(Numbers(Field(lines, "Noisy Samples")), expected.equalized) << step.target;
    EXPECT_EQ(Field(lines, "Viterbi"), BitText(expected.detectedUser)) << step.target;
    EXPECT_EQ(Field(lines, "Errors"), "Viterbi " + std::to_string(expected.userErrors)) << step.target;
    const Image picture = WaitForRegion(session, kPicture, e2pr4Picture, false, "the target's picture");
    EXPECT_GT(CountDifferences(picture, e2pr4Picture), 0) << step.target << ": the picture follows the target";
    previous = lines;
  }
  window.capture("ideal-pr1221.png");
  // Ctrl+T from PR1221 comes round to PR4; Shift+T from there passes back over the optimised target
  // to E2PR4: its lines and picture as they were.
  window.key("ctrl+t");
  const std::string pr4 = session.Copy(previous);
  EXPECT_EQ(Field(pr4, "Channel"), "ideal target pr4");
  window.key("shift+t");
  EXPECT_EQ(session.Copy(pr4), e2pr4);
  const Image back = WaitForRegion(session, kPicture, e2pr4Picture, true, "the E2PR4 picture again");
  EXPECT_EQ(CountDifferences(back, e2pr4Picture), 0);
}

// The ideal channel keeps its target of its own: H to a recording channel shows that channel's E2PR4,
// and H back round comes to the ideal channel's PR4 again.
TEST(DetectionIdealTarget, EachChannelKeepsItsOwnTarget) {
  DetectionSession session({"--snr", "12", "--channel", "ideal", "--target", "pr4"});
  ClientWindow& window = session.window;
  session.Run();
  const std::string pr4 = session.Copy();
  EXPECT_EQ(Field(pr4, "Channel"), "ideal target pr4");
  window.key("h");
  const std::string lorentz = session.Copy(pr4);
  EXPECT_EQ(Field(lorentz, "Channel"), "lorentz:2.5 target e2pr4 taps 15 jitter 0");
  window.key("shift+h");
  EXPECT_EQ(session.Copy(lorentz), pr4);
}

// On the ideal channel a click on Ds's up arrow changes nothing, and the field
// looks other than on a recording channel, where the same click steps Ds.
TEST(DetectionIdealTarget, DsTakesNoInputOnTheIdealChannel) {
  DetectionSession session({"--snr", "12"});
  ClientWindow& window = session.window;
  session.Run();
  const std::string ideal = session.Copy();
  const Image greyed = window.grab(kDensityField);
  window.click(kDensityUpX, kDensityUpY);
  window.key("h");
  const std::string lorentz = session.Copy(ideal);
  EXPECT_EQ(Field(lorentz, "Channel"), "lorentz:2.5 target e2pr4 taps 15 jitter 0");
  const Image enabled = WaitForRegion(session, kDensityField, greyed, false, "the field enabled");
  EXPECT_GT(CountDifferences(enabled, greyed), 0) << "greyed on the ideal channel only";
  window.click(kDensityUpX, kDensityUpY);
  EXPECT_EQ(Field(session.Copy(lorentz), "Channel"), "lorentz:2.6 target e2pr4 taps 15 jitter 0");
}

namespace {

// Left of the picture (the values, the rows' names, the state numbers) and right of it (the legends).
constexpr Rect kLabelsLeft{0, 68, 90, 540}, kLegendsRight{690, 68, 110, 540};

}  // namespace

// Before the first run the labels around the blank picture are already the
// chosen channel's: its legends, rows and trellis states are those its first run shows.
TEST(DetectionIdealTarget, BeforeTheFirstRunTheLabelsAreTheChosenChannels) {
  const std::vector<std::vector<std::string>> starts = {
      {"--snr", "22", "--channel", "lorentz:2.5", "--target", "epr4"},
      {"--snr", "12", "--channel", "ideal", "--target", "pr4"},
      {"--snr", "12", "--channel", "tanh:2", "--target", "pr2"},
  };
  for (const std::vector<std::string>& args : starts) {
    DetectionSession session(args);
    ClientWindow& window = session.window;
    // Until the window has drawn its labels (the values 3 ... -3 at least).
    Image left = window.grab(kLabelsLeft), right = window.grab(kLegendsRight);
    waitUntil("the labels", session.program.server.timeout(), [&] {
      const Image again = window.grab(kLabelsLeft);
      const bool settled = CountDifferences(again, left) == 0;
      left = again;
      right = window.grab(kLegendsRight);
      return settled;
    });
    window.capture("before.png");
    session.Run();
    const Image leftAfter = WaitForRegion(session, kLabelsLeft, left, true, "the labels after the run");
    const Image rightAfter = WaitForRegion(session, kLegendsRight, right, true, "the legends after the run");
    window.capture("after.png");
    EXPECT_EQ(CountDifferences(leftAfter, left), 0) << args[3] << " " << args[5];
    EXPECT_EQ(CountDifferences(rightAfter, right), 0) << args[3] << " " << args[5];
  }
}
