// The program at a display scale above 1: the form, its text and its plot
// blown up on a high-density screen, and how the scale is chosen.

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testkit/ExpectedPicture.h"
#include "testkit/ScaledPicture.h"
#include "testkit/harness/GuiTest.h"

namespace {

using namespace guitest;

constexpr const char* kHighDensity = "Xft.dpi: 192";
constexpr const char* kRoomForTwo = "1600x1200x24";  // 1376 x 966 fits
constexpr Rgb kFormColour{240, 240, 240};

XServer::Options ServerOptions(const std::string& screen, const std::string& resources) {
  XServer::Options options = serverOptionsForCurrentTest();
  options.screen = screen;
  options.resources = resources;
  return options;
}

// The smallest rectangle around every pixel of `band` that is not the form's colour: where text is.
std::optional<Rect> InkBox(const Image& client, Rect band) {
  int left = band.x + band.width, top = band.y + band.height, right = band.x, bottom = band.y;
  for (int y = band.y; y < band.y + band.height; ++y)
    for (int x = band.x; x < band.x + band.width; ++x)
      if (client.pixel(x, y) != kFormColour) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  if (left >= right) return std::nullopt;
  return Rect{left, top, right - left, bottom - top};
}

Rect Scaled(Rect r, int s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

// The bands of the form outside the plot, at scale 1, and the text each holds.
struct TextBand {
  const char* what;
  Rect band;
};
const TextBand kTextBands[] = {
    {"Raw Data label and bits", {40, 0, 300, 40}},       {"Precoder label and bits", {340, 0, 348, 40}},
    {"NRZI Encoder label and bits", {40, 440, 300, 43}}, {"Sampled Data label and values", {340, 440, 348, 43}},
    {"value labels -3.0 to +3.0", {0, 40, 40, 400}},
};

}  // namespace

// With Xft.dpi 192 merged into the server's resources the form comes up at
// twice its size, plot and text blown up; E2PR4_SCALE=1 on that same server
// shows today's window, which the scaled one is compared with.
TEST(ScaledWindow, HighDensityScreenShowsTheFormTwiceAsLarge) {
  XServer server(ServerOptions(kRoomForTwo, kHighDensity));
  const Image firstRun = expected::Plot(1);

  std::vector<std::optional<Rect>> inkAtOne;
  {
    ChildProcess program = server.launch(E2PR4SIM_PATH, {}, {{"E2PR4_SCALE", "1"}});
    ClientWindow window = server.waitForWindow(expected::kCaption);
    expected::WaitForFirstFrame(window);
    EXPECT_EQ(window.geometry().width, 688);
    EXPECT_EQ(window.geometry().height, 483);
    window.click(expected::kButtonCentreX, expected::kButtonCentreY);
    expected::WaitForPlot(window, firstRun, server.timeout());
    const Image client = window.capture("scale1.png");
    for (const TextBand& b : kTextBands) inkAtOne.push_back(InkBox(client, b.band));
    program.terminate();
  }

  ChildProcess program = server.launch(E2PR4SIM_PATH);
  ClientWindow window = server.waitForWindow(expected::kCaption);
  scaled::WaitForFirstFrame(window, 2);
  EXPECT_EQ(window.geometry().width, 1376);
  EXPECT_EQ(window.geometry().height, 966);
  // Centred on the 1600 x 1200 screen at its scaled size.
  EXPECT_EQ(window.geometry().x, (1600 - 1376) / 2);
  EXPECT_EQ(window.geometry().y, (1200 - 966) / 2);
  const SizeHints hints = window.sizeHints();
  EXPECT_EQ(hints.min, (Size{1376, 966}));
  EXPECT_EQ(hints.max, (Size{1376, 966}));

  scaled::ClickButton(window, 2);
  scaled::WaitForPlot(window, firstRun, 2, server.timeout());
  const Image client = window.capture("scale2.png");
  for (std::size_t i = 0; i < std::size(kTextBands); ++i) {
    SCOPED_TRACE(kTextBands[i].what);
    ASSERT_TRUE(inkAtOne[i].has_value()) << "no text at scale 1";
    const std::optional<Rect> ink = InkBox(client, Scaled(kTextBands[i].band, 2));
    ASSERT_TRUE(ink.has_value()) << "no text at scale 2";
    // Glyphs of a font twice the size are about, not exactly, twice as large.
    const Rect expectedInk = Scaled(*inkAtOne[i], 2);
    constexpr int kSlack = 6;
    EXPECT_NEAR(ink->x, expectedInk.x, kSlack);
    EXPECT_NEAR(ink->y, expectedInk.y, kSlack);
    EXPECT_NEAR(ink->x + ink->width, expectedInk.x + expectedInk.width, kSlack);
    EXPECT_NEAR(ink->y + ink->height, expectedInk.y + expectedInk.height, kSlack);
  }
}

// How the scale is chosen from E2PR4_SCALE, Xft.dpi and the screen's size.
struct ScaleChoice {
  const char* name;
  const char* screen;
  const char* resources;
  std::optional<std::string> environment;
  int scale;
  std::string warning;  // the one line on standard error, if any
};

void PrintTo(const ScaleChoice& c, std::ostream* out) { *out << c.name; }

class ScaleChoiceTest : public ::testing::TestWithParam<ScaleChoice> {};

TEST_P(ScaleChoiceTest, FormComesUpAtTheChosenScale) {
  const ScaleChoice& c = GetParam();
  XServer server(ServerOptions(c.screen, c.resources));
  Environment env;
  if (c.environment) env.emplace_back("E2PR4_SCALE", *c.environment);
  ChildProcess program = server.launch(E2PR4SIM_PATH, {}, env);
  ClientWindow window = server.waitForWindow(expected::kCaption);
  scaled::WaitForFirstFrame(window, c.scale);
  EXPECT_EQ(window.geometry().width, 688 * c.scale);
  EXPECT_EQ(window.geometry().height, 483 * c.scale);
  // The program goes on after a warning: a run still draws its plot.
  scaled::ClickButton(window, c.scale);
  scaled::WaitForPlot(window, expected::Plot(1), c.scale, server.timeout());
  program.terminate();
  const std::string err = program.readStderr();
  if (!c.warning.empty()) {
    EXPECT_EQ(err, c.warning);
  } else {
    EXPECT_EQ(err.find("E2PR4_SCALE"), std::string::npos) << err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ScaleChoiceTest,
    ::testing::Values(
        ScaleChoice{"ScreenTooSmallForTwoFallsBackToOne", "1280x1024x24", kHighDensity, std::nullopt, 1, ""},
        ScaleChoice{"SettingOfThreeOnARoomyScreen", "2200x1600x24", "", std::string("3"), 3, ""},
        ScaleChoice{"SettingAboveWhatFitsTakesTheLargestThatFits", "1600x1200x24", "", std::string("4"), 2, ""},
        ScaleChoice{"SettingWinsOverTheResource", kRoomForTwo, kHighDensity, std::string("1"), 1, ""},
        ScaleChoice{"BadSettingWarnsAndFallsBackToTheResource", kRoomForTwo, kHighDensity, std::string("5"), 2,
                    "e2pr4sim: E2PR4_SCALE must be 1, 2, 3 or 4; ignoring '5'\n"},
        ScaleChoice{"WordAsSettingWarnsAndFallsBackToOne", kRoomForTwo, "", std::string("two"), 1,
                    "e2pr4sim: E2PR4_SCALE must be 1, 2, 3 or 4; ignoring 'two'\n"},
        ScaleChoice{"ControlBytesOfTheSettingAreEscaped", kRoomForTwo, "", std::string("\x1b[2J\a"), 1,
                    "e2pr4sim: E2PR4_SCALE must be 1, 2, 3 or 4; ignoring '\\x1b[2J\\x07'\n"},
        ScaleChoice{"ResourceOf144RoundsToTwo", kRoomForTwo, "Xft.dpi: 144", std::nullopt, 2, ""}),
    [](const ::testing::TestParamInfo<ScaleChoice>& info) { return std::string(info.param.name); });
