// A recording channel read back without noise or jitter at a low density on
// PR4, in a real window: no errors, and the eye is open in the pixels: at every
// sampling instant the equalised sample's ring stands nearer its level's line
// than the boundary half-way to the next level, and in the eye diagram no trace
// crosses a boundary at the sampling instant. The equaliser's view puts each
// tap's ring at its value.

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/DetectionPicture.h"
#include "app/window/EyePicture.h"
#include "app/window/TapsPicture.h"
#include "channel/simulator/ChannelModel.h"
#include "testkit/ExpectedPicture.h"
#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiTest.h"
#include "tests/gui/DetectionSession.h"

using namespace guitest;
using namespace detection_session;

namespace {

constexpr int kPictureLeft = 90, kPictureTop = 68;
constexpr int kPr4Memory = 2;

const Rgb kYellow{255, 255, 0};
const Rgb kDimYellow{detection_picture::kOlderTraceRgb[0], detection_picture::kOlderTraceRgb[1],
                     detection_picture::kOlderTraceRgb[2]};

bool IsTrace(const Rgb& c) { return c == kYellow || c == kDimYellow; }

// The rows of column x in the top panel holding a colour.
std::vector<int> RowsOf(const Image& shown, int x, const std::function<bool(const Rgb&)>& is) {
  namespace dp = detection_picture;
  std::vector<int> rows;
  for (int y = kPictureTop + dp::kSamplesTop; y < kPictureTop + dp::kSamplesTop + dp::kSamplesHeight; ++y)
    if (is(shown.pixel(x, y))) rows.push_back(y);
  return rows;
}

// The top panel once `ready` holds for it.
Image PanelWhen(RunningProgram& program, ClientWindow& window, const char* what,
                const std::function<bool(const Image&)>& ready) {
  Image shown;
  waitUntil(what, program.server.timeout(), [&] {
    shown = window.grab({0, 0, window.geometry().width, window.geometry().height});
    return ready(shown);
  });
  return shown;
}

bool AnyDim(const Image& shown) {
  for (int x = kPictureLeft + eye_picture::kLeft; x <= kPictureLeft + eye_picture::kRight; ++x)
    if (!RowsOf(shown, x, [](const Rgb& c) { return c == kDimYellow; }).empty()) return true;
  return false;
}

// The program on a Lorentzian channel at Ds 1.0 with PR4, its detection window focused, the noise off.
struct QuietPr4 : DetectionSession {
  QuietPr4() : DetectionSession({"--snr", "12", "--channel", "lorentz:1", "--target", "pr4"}) { window.key("n"); }
  // The lines Ctrl+C copies of the run now shown.
  std::string CopyQuiet(const std::string& previous) {
    const std::string lines = Copy(previous);
    EXPECT_NE(lines.find("SNR_p: off"), std::string::npos) << lines;
    return lines;
  }
};

}  // namespace

TEST(DetectionEye, WithoutNoiseAtDensityOneOnPr4ThereAreNoErrorsAndTheEyeIsOpen) {
  namespace dp = detection_picture;
  QuietPr4 quiet;
  ClientWindow& window = quiet.window;
  const Rgb yellow{255, 255, 0};
  std::string lines;
  for (int run = 1; run <= 3; ++run) {
    quiet.Run();
    lines = quiet.CopyQuiet(lines);
    EXPECT_NE(lines.find("Errors: Viterbi 0\n"), std::string::npos) << lines;
    const int middle = kPictureTop + dp::kSamplesTop + dp::kSamplesHeight / 2;
    Image shown = window.grab({0, 0, window.geometry().width, window.geometry().height});
    for (int k = 0; k < kBitsPerRun + kPr4Memory; ++k) {
      const int x = kPictureLeft + dp::ColumnOf(k);
      int top = -1, bottom = -1;
      for (int y = kPictureTop + dp::kSamplesTop; y < kPictureTop + dp::kSamplesHeight; ++y)
        if (shown.pixel(x, y) == yellow) {
          if (top < 0) top = y;
          bottom = y;
        }
      ASSERT_GE(top, 0) << "no ring at sample " << k << " of run " << run;
      const double centre = (top + bottom) / 2.0;
      const double level = std::round((middle - centre) / dp::kLevelPixels);  // the nearest level's value
      EXPECT_LE(std::abs(level), 1) << "PR4 levels are -1, 0 and 1";
      EXPECT_LT(std::abs(middle - level * dp::kLevelPixels - centre), dp::kLevelPixels / 2.0)
          << "sample " << k << " of run " << run << " crosses the boundary";
    }
  }
}

TEST(DetectionEye, TheEyeDiagramIsOpenWithoutNoiseAndItsClearKeyKeepsOnlyTheShownRun) {
  namespace dp = detection_picture;
  QuietPr4 quiet;
  RunningProgram& program = quiet.program;
  ClientWindow& window = quiet.window;
  for (int run = 1; run <= 4; ++run) quiet.Run();
  window.key("v");
  window.key("v");
  const int centre = kPictureLeft + eye_picture::kCentre;
  const Image eye = PanelWhen(program, window, "the eye diagram of four runs", AnyDim);
  const int middle = kPictureTop + dp::kSamplesTop + dp::kSamplesHeight / 2;
  for (int boundary : {-1, 1}) {  // PR4's levels are -1, 0 and 1: its boundaries at -1/2 and 1/2
    const int y = middle - boundary * dp::kLevelPixels / 2;
    EXPECT_FALSE(IsTrace(eye.pixel(centre, y))) << "a trace crosses the boundary at " << boundary * 0.5;
  }
  const std::vector<int> traced = RowsOf(eye, centre, IsTrace);
  for (int level : {-1, 0, 1}) {
    const int y = middle - level * dp::kLevelPixels;
    EXPECT_TRUE(std::any_of(traced.begin(), traced.end(), [&](int row) { return std::abs(row - y) <= 2; }))
        << "no trace passes level " << level << " at the sampling instant";
  }
  for (int row : traced)
    EXPECT_LE(std::min({std::abs(row - middle + dp::kLevelPixels), std::abs(row - middle),
                        std::abs(row - middle - dp::kLevelPixels)}),
              dp::kLevelPixels / 4)
        << "a trace at row " << row << " stands far from every level at the sampling instant";

  window.key("e");
  PanelWhen(program, window, "the eye of the shown run alone", [](const Image& shown) { return !AnyDim(shown); });

  window.key("v");
  const std::vector<double> taps = Numbers(Field(quiet.CopyQuiet(""), "Equaliser Taps"));
  ASSERT_FALSE(taps.empty());
  const double unit = TapsUnit(taps);
  const int count = static_cast<int>(taps.size());
  const Image stems = PanelWhen(program, window, "the equaliser's taps", [&](const Image& shown) {
    return !RowsOf(shown, kPictureLeft + TapColumn(0, count), [](const Rgb& c) { return c == kYellow; }).empty() &&
           !AnyDim(shown);
  });
  for (int j = 0; j < count; ++j) {
    const std::vector<int> ring =
        RowsOf(stems, kPictureLeft + TapColumn(j, count), [](const Rgb& c) { return c == kYellow; });
    ASSERT_FALSE(ring.empty()) << "no ring on tap " << j;
    const double expectedY = middle - taps[j] / unit * dp::kLevelPixels;
    EXPECT_LE(std::abs((ring.front() + ring.back()) / 2.0 - expectedY), 1.5) << "tap " << j << " = " << taps[j];
  }
}
