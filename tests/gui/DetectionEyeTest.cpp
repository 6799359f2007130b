// A recording channel read back without noise or jitter, in a real window: no
// errors, and the eye is open in the pixels: at every sampling instant the
// equalised sample's ring stands nearer its level's line than the boundary
// half-way to the next level, and in the eye diagram (PR4 at Ds 1, EPR4 at Ds
// 2.5) no trace, shown or counted in the density, comes near a boundary at the
// sampling instant, while between the instants they cross. The equaliser's view
// puts each tap's ring at its value.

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

// A pixel of the density of the earlier runs' traces.
bool IsDensity(const Rgb& c) {
  namespace dp = detection_picture;
  for (const auto& rgb : dp::kDensityRampRgb)
    if (c == Rgb{rgb[0], rgb[1], rgb[2]}) return true;
  return false;
}

bool IsTrace(const Rgb& c) { return c == kYellow || IsDensity(c); }

// The row of value v in the eye diagram, whose rows stand for the target's fitted unit.
int EyeRow(double value, const std::vector<double>& levels) {
  namespace dp = detection_picture;
  const int middle = kPictureTop + dp::kSamplesTop + dp::kSamplesHeight / 2;
  return middle - static_cast<int>(std::lround(value / EyeUnit(levels) * dp::kLevelPixels));
}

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

bool AnyDensity(const Image& shown) {
  for (int x = kPictureLeft + eye_picture::kLeft; x <= kPictureLeft + eye_picture::kRight; ++x)
    if (!RowsOf(shown, x, IsDensity).empty()) return true;
  return false;
}

// Whether a trace, shown or in the density, passes within `rows` of row y in the columns x - 3 ... x + 3
// but x (a sampling instant's dots cover it); row y itself only `withRow` (a boundary's line covers it,
// the shown run covers a level's).
bool TraceNear(const Image& shown, int x, int y, int rows, bool withRow = false) {
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -rows; dy <= rows; ++dy)
      if (dx != 0 && (dy != 0 || withRow) && IsTrace(shown.pixel(x + dx, y + dy))) return true;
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
  const Image eye = PanelWhen(program, window, "the eye diagram of four runs", AnyDensity);
  const std::vector<double> levels{-1, 0, 1};  // PR4's: its boundaries at -1/2 and 1/2
  for (double boundary : {-0.5, 0.5})
    EXPECT_FALSE(TraceNear(eye, centre, EyeRow(boundary, levels), 3))
        << "a trace comes near the boundary at " << boundary;
  for (double level : levels)
    EXPECT_TRUE(TraceNear(eye, centre, EyeRow(level, levels), 2, true))
        << "no trace passes level " << level << " at the sampling instant";

  window.key("e");
  PanelWhen(program, window, "the eye of the shown run alone", [](const Image& shown) { return !AnyDensity(shown); });

  window.key("v");
  const std::vector<double> taps = Numbers(Field(quiet.CopyQuiet(""), "Equaliser Taps"));
  ASSERT_FALSE(taps.empty());
  const double unit = TapsUnit(taps);
  const int count = static_cast<int>(taps.size());
  const Image stems = PanelWhen(program, window, "the equaliser's taps", [&](const Image& shown) {
    return !RowsOf(shown, kPictureLeft + TapColumn(0, count), [](const Rgb& c) { return c == kYellow; }).empty() &&
           !AnyDensity(shown);
  });
  const int middle = kPictureTop + dp::kSamplesTop + dp::kSamplesHeight / 2;
  for (int j = 0; j < count; ++j) {
    const std::vector<int> ring =
        RowsOf(stems, kPictureLeft + TapColumn(j, count), [](const Rgb& c) { return c == kYellow; });
    ASSERT_FALSE(ring.empty()) << "no ring on tap " << j;
    const double expectedY = middle - taps[j] / unit * dp::kLevelPixels;
    EXPECT_LE(std::abs((ring.front() + ring.back()) / 2.0 - expectedY), 1.5) << "tap " << j << " = " << taps[j];
  }
}

// EPR4 at Ds 2.5 without noise: at the middle sampling instant an open band
// around each of its four boundaries, no trace in it; half a bit period
// earlier, traces cross them.
TEST(DetectionEye, WithoutNoiseAtDensityTwoAndAHalfTheEpr4EyeIsOpenAroundEachBoundary) {
  DetectionSession session({"--snr", "22", "--channel", "lorentz:2.5", "--target", "epr4"});
  session.window.key("n");
  for (int run = 1; run <= 8; ++run) session.Run();
  session.window.key("v");
  session.window.key("v");
  const Image eye = PanelWhen(session.program, session.window, "the eye diagram of eight runs", AnyDensity);
  session.window.capture("epr4-eye.png");
  const std::vector<double> levels{-2, -1, 0, 1, 2};
  const int centre = kPictureLeft + eye_picture::kCentre;
  const int between = kPictureLeft + eye_picture::kLeft + eye_picture::kBitPixels / 2;
  int crossed = 0;
  for (double boundary : {-1.5, -0.5, 0.5, 1.5}) {
    EXPECT_FALSE(TraceNear(eye, centre, EyeRow(boundary, levels), 4)) << "the eye is shut at " << boundary;
    crossed += TraceNear(eye, between, EyeRow(boundary, levels), 4);
  }
  for (double level : levels)
    EXPECT_TRUE(TraceNear(eye, centre, EyeRow(level, levels), 2, true)) << "no trace at level " << level;
  EXPECT_GE(crossed, 2) << "between the instants the traces cross the boundaries";
}
