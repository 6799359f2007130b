// The detection window's values beside its picture, read from the pixels: each
// level's value and each state's number stands at its row, and the values read
// as the digits they are (3 and -3 end in the same glyph; 1, 2 and 3 differ).

#include <algorithm>
#include <string>
#include <vector>

#include "app/window/DetectionLabels.h"
#include "app/window/DetectionPicture.h"
#include "channel/detectors/Detection.h"
#include "testkit/ExpectedPicture.h"
#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiTest.h"
#include "tests/gui/DetectionSession.h"

using namespace guitest;
using namespace detection_session;

namespace {

constexpr int kPictureLeft = 90, kPictureTop = 68;

// Text pixels: dark on the form's light face.
bool Ink(const Image& shown, int x, int y) {
  const Rgb c = shown.pixel(x, y);
  return c.r + c.g + c.b < 3 * 96;
}

// The runs of rows holding ink between x0 and x1 (inclusive), top to bottom, within [y0, y1).
struct Glyphs {
  int top, bottom;                              // inclusive
  int Middle2() const { return top + bottom; }  // twice the middle row
};

std::vector<Glyphs> InkRows(const Image& shown, int x0, int x1, int y0, int y1) {
  std::vector<Glyphs> runs;
  int start = -1;  // the first row of the run being read, -1 between runs
  for (int y = y0; y <= y1; ++y) {
    bool ink = false;
    for (int x = x0; x <= x1 && y < y1; ++x) ink = ink || Ink(shown, x, y);
    if (ink && start < 0) start = y;
    if (!ink && start >= 0) {
      runs.push_back({start, y - 1});
      start = -1;
    }
  }
  return runs;
}

// The ink of one value's rows, cut to the `width` columns that end at the values' right edge.
std::string GlyphText(const Image& shown, const Glyphs& rows, int width) {
  std::string text;
  const int right = kPictureLeft - (kPictureLeft - detection_labels::kValuesRight) - 1;
  for (int y = rows.top; y <= rows.bottom; ++y) {
    for (int x = right - width + 1; x <= right + 2; ++x) text += Ink(shown, x, y) ? '#' : '.';
    text += '\n';
  }
  return text;
}

int InkWidth(const Image& shown, const Glyphs& rows, int x0, int x1) {
  int left = x1 + 1, right = x0 - 1;
  for (int y = rows.top; y <= rows.bottom; ++y)
    for (int x = x0; x <= x1; ++x)
      if (Ink(shown, x, y)) left = std::min(left, x), right = std::max(right, x);
  return right - left + 1;
}

}  // namespace

TEST(DetectionLabels, EachLevelValueAndStateNumberStandsAtItsRowAndReadsAsItsDigits) {
  namespace dp = detection_picture;
  DetectionSession session({"--snr", "12"});
  ClientWindow& window = session.window;
  RunningProgram& program = session.program;
  session.Run();
  const Rect client = window.geometry();
  const int trellisTop = kPictureTop + dp::kTrellisTop - dp::kStateStep / 2;
  const int trellisBottom = trellisTop + kTrellisStates * dp::kStateStep;
  Image shown = window.grab({0, 0, client.width, client.height});
  waitUntil("the level values and the state numbers drawn", program.server.timeout(), [&] {
    shown = window.grab({0, 0, client.width, client.height});
    return InkRows(shown, 60, kPictureLeft - 2, kPictureTop, kPictureTop + dp::kSamplesHeight).size() == 7 &&
           InkRows(shown, 60, kPictureLeft - 2, trellisTop, trellisBottom).size() ==
               static_cast<std::size_t>(kTrellisStates);
  });
  window.capture("labelled.png");

  // Levels 3 down to -3, each value's glyphs centred on its level's line (within a pixel).
  const std::vector<Glyphs> levels =
      InkRows(shown, 60, kPictureLeft - 2, kPictureTop, kPictureTop + dp::kSamplesHeight);
  ASSERT_EQ(levels.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    const int level = 3 - i;
    const int row = kPictureTop + dp::kSamplesTop + dp::kSamplesHeight / 2 - level * dp::kLevelPixels;
    EXPECT_NEAR(levels[i].Middle2(), 2 * row, 2) << "level " << level;
  }
  // A value's last digit: the same glyph for k and -k, another for each k; the minus makes -k wider.
  const int x0 = 40, x1 = kPictureLeft - 2;
  for (int k = 1; k <= 3; ++k) {
    const int digit = InkWidth(shown, levels[3 - k], x0, x1);
    EXPECT_EQ(GlyphText(shown, levels[3 - k], digit), GlyphText(shown, levels[3 + k], digit)) << k;
    EXPECT_GT(InkWidth(shown, levels[3 + k], x0, x1), digit) << -k;
  }
  EXPECT_NE(GlyphText(shown, levels[0], 8), GlyphText(shown, levels[1], 8));
  EXPECT_NE(GlyphText(shown, levels[1], 8), GlyphText(shown, levels[2], 8));
  EXPECT_NE(GlyphText(shown, levels[3], 8), GlyphText(shown, levels[2], 8));

  // States 0 to 15 at their trellis rows; two digits from 10 on.
  const std::vector<Glyphs> states = InkRows(shown, 60, kPictureLeft - 2, trellisTop, trellisBottom);
  ASSERT_EQ(states.size(), static_cast<std::size_t>(kTrellisStates));
  for (int state = 0; state < kTrellisStates; ++state) {
    EXPECT_NEAR(states[state].Middle2(), 2 * (kPictureTop + dp::StateRowTop(state)), 2) << "state " << state;
    if (state >= 10) {
      EXPECT_GT(InkWidth(shown, states[state], x0, x1), InkWidth(shown, states[state % 10], x0, x1));
    }
  }
}

namespace {

// Whether any pixel of the columns x0 ... x1 and rows y0 ... y1 (inclusive) is ink.
bool InkIn(const Image& shown, int x0, int x1, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (Ink(shown, x, y)) return true;
  return false;
}

class RecordingChannelTexts : public testing::TestWithParam<int> {};

}  // namespace

// A recording channel's texts at scales 1 and 2: the legends' widest text
// ("equalised sample") keeps clear of the window's right edge, "SNR_p (dB):"
// ends a gap before its field, and the equaliser's figures show after a run.
TEST_P(RecordingChannelTexts, KeepClearOfTheEdgeAndOfTheirFields) {
  const int scale = GetParam();
  XServer::Options options = serverOptionsForCurrentTest();
  options.screen = "3600x1600x24";
  if (scale == 2) options.resources = "Xft.dpi: 192";
  XServer server(options);
  ChildProcess program =
      server.launch(E2PR4SIM_PATH, {"--snr", "12", "--channel", "lorentz:2.5", "--target", "epr4"}, Environment{});
  ClientWindow window = server.waitForWindow(kTitle);
  window.waitUntilViewable();
  window.focus();
  window.key("c");
  const Rect client = window.geometry();
  ASSERT_EQ(client.width, scale * 800);
  const auto s = [scale](int formUnits) { return scale * formUnits; };
  Image shown = window.grab({0, 0, client.width, client.height});
  waitUntil("the equaliser's figures beside the SNR row", server.timeout(), [&] {
    shown = window.grab({0, 0, client.width, client.height});
    return InkIn(shown, s(400), s(780), s(8), s(26));
  });
  window.capture("recording.png");

  const int legendTop = s(kPictureTop), legendBottom = s(kPictureTop + 100);
  EXPECT_TRUE(InkIn(shown, client.width - s(40), client.width - 1, legendTop, legendBottom)) << "the legend's texts";
  EXPECT_FALSE(InkIn(shown, client.width - s(3), client.width - 1, 0, client.height - 1)) << "ink at the right edge";
  const int fieldLeft = s(150);
  EXPECT_TRUE(InkIn(shown, fieldLeft - s(12), fieldLeft - s(3) - 1, s(8), s(26))) << "the label's colon";
  EXPECT_FALSE(InkIn(shown, fieldLeft - s(3), fieldLeft - 1, s(8), s(26))) << "the label touches its field";
}

INSTANTIATE_TEST_SUITE_P(AtScales, RecordingChannelTexts, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); });
