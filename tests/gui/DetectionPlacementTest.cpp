// Where the detection window opens beside the main one under a window manager:
// beside it without covering it where the screen has room for both, as little
// over it as can be where not, both at the main window's scale, and each with
// its whole frame (the title bar first) on the screen.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "testkit/ExpectedPicture.h"
#include "testkit/harness/GuiTest.h"

namespace {

using namespace guitest;

constexpr const char* kDetectionTitle = "E2PR4 Signal Simulator: Detection";
// Client sizes at scale 1, without the frame; the test multiplies them by a case's scale, so at
// scale 2 the detection window is 1600 by 1296.
constexpr int kMainWidth = 688, kMainHeight = 483, kDetectionWidth = 800, kDetectionHeight = 648;

// The fields stand in the order the property lists them, left, right, top, bottom, so the example
// 1, 1, 29, 4 gives a title bar 29 pixels high.
struct Extents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// _NET_FRAME_EXTENTS as xprop prints it: "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 29, 4".
std::optional<Extents> FrameExtents(const XServer& server, const ClientWindow& window) {
  const std::string out = server.runTool({"xprop", "-id", window.idText(), "_NET_FRAME_EXTENTS"}).out;
  Extents e;
  const auto equals = out.find('=');
  // Without the property xprop prints no '=', and a reply with fewer than four numbers is refused
  // too, so a half-filled Extents never leaves this function.
  if (equals == std::string::npos ||
      std::sscanf(out.c_str() + equals + 1, " %d, %d, %d, %d", &e.left, &e.right, &e.top, &e.bottom) != 4)
    return std::nullopt;
  return e;
}

// A window's client area with its frame around it, on the root.
struct Framed {
  Rect client;
  Extents frame;
  int Left() const { return client.x - frame.left; }
  int Top() const { return client.y - frame.top; }
  // Right and Bottom lie one past the last pixel: a client at x 1, 688 wide, with 1-pixel sides
  // spans 0 to 690.
  int Right() const { return client.x + client.width + frame.right; }
  int Bottom() const { return client.y + client.height + frame.bottom; }
  int OuterWidth() const { return Right() - Left(); }
};

std::optional<Framed> FramedWindow(const XServer& server, const ClientWindow& window) {
  const std::optional<Extents> frame = FrameExtents(server, window);
  if (!frame) return std::nullopt;
  return Framed{window.geometry(), *frame};
}

// The far edges are exclusive, so a window that ends exactly at the screen's edge still counts as
// on it.
bool OnScreen(const Framed& w, int screenWidth, int screenHeight) {
  return w.Left() >= 0 && w.Top() >= 0 && w.Right() <= screenWidth && w.Bottom() <= screenHeight;
}

// A gap between the windows makes the difference negative, which counts as 0, as do edges that
// only touch. Spans 0 to 690 and 478 to 1280 give 212.
int OverlapWidth(const Framed& a, const Framed& b) {
  return std::max(0, std::min(a.Right(), b.Right()) - std::max(a.Left(), b.Left()));
}

int OverlapHeight(const Framed& a, const Framed& b) {
  return std::max(0, std::min(a.Bottom(), b.Bottom()) - std::max(a.Top(), b.Top()));
}

struct PlacementCase {
  const char* name;
  int screenWidth, screenHeight;
  const char* scaleEnvironment;  // E2PR4_SCALE, or null
  const char* resources;         // merged into the server's resources, or ""
  int scale;                     // the main window's
  int detectionScale;            // the detection window's
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in PlacementCase's
// namespace; without it a failure prints the struct's raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class DetectionPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(DetectionPlacement, BesideTheMainWindowAtItsScaleWithBothFramesOnTheScreen) {
  const PlacementCase& c = GetParam();
  XServer::Options options = serverOptionsForCurrentTest(/*windowManager=*/true);
  options.screen = std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + "x24";
  options.resources = c.resources;
  XServer server(options);
  Environment env;
  // A null must not reach the string's constructor; it leaves the variable out, so that the case's
  // resources can decide the scale.
  if (c.scaleEnvironment) env.emplace_back("E2PR4_SCALE", c.scaleEnvironment);
  ChildProcess program = server.launch(E2PR4SIM_PATH, {"--snr", "12"}, env);
  const ClientWindow main = server.waitForWindow(expected::kCaption);
  const ClientWindow detection = server.waitForWindow(kDetectionTitle);
  detection.waitUntilViewable();

  // Declared outside the wait because the checks below use the values of its last, successful
  // poll.
  std::optional<Framed> first, second;
  waitUntil(
      "both windows framed, wholly on the screen", server.timeout(),
      [&] {
        first = FramedWindow(server, main);
        second = FramedWindow(server, detection);
        // A frame may be reported late or with no title bar yet, so polling goes on until both
        // tops are above 0 and both windows lie on the screen.
        return first && second && first->frame.top > 0 && second->frame.top > 0 &&
               OnScreen(*first, c.screenWidth, c.screenHeight) && OnScreen(*second, c.screenWidth, c.screenHeight);
      },
      [&] {
        if (!first || !second) return std::string("a window manager's frame not reported");
        return "main framed at (" + std::to_string(first->Left()) + ", " + std::to_string(first->Top()) + ")-(" +
               std::to_string(first->Right()) + ", " + std::to_string(first->Bottom()) + "), detection at (" +
               std::to_string(second->Left()) + ", " + std::to_string(second->Top()) + ")-(" +
               std::to_string(second->Right()) + ", " + std::to_string(second->Bottom()) + ")";
      });
  main.capture("main.png");
  detection.capture("detection.png");

  EXPECT_EQ(first->client.width, c.scale * kMainWidth);
  EXPECT_EQ(first->client.height, c.scale * kMainHeight);
  // Its scale: the width whole, the height cut (a shorter picture) only where the screen is too low.
  EXPECT_EQ(second->client.width, c.detectionScale * kDetectionWidth);
  // A cut height still has to be a whole number of picture pixels at this scale.
  EXPECT_EQ(second->client.height % c.detectionScale, 0);
  EXPECT_LE(second->client.height, c.detectionScale * kDetectionHeight);
  // Only a window whose full height fits with its frame must be uncut: with 29 and 4 pixels of
  // frame, 648 needs 681 of 800 rows, but 1296 needs 1329 of 1200.
  if (c.detectionScale * kDetectionHeight + second->frame.top + second->frame.bottom <= c.screenHeight) {
    EXPECT_EQ(second->client.height, c.detectionScale * kDetectionHeight) << "it fitted whole";
  }
  // Bottom minus Top is the detection window's framed height, so this asks whether it would fit if
  // it started level with the main window.
  if (first->Top() + second->Bottom() - second->Top() <= c.screenHeight)
    EXPECT_EQ(first->Top(), second->Top()) << "title bars level where the detection window fits so";
  else EXPECT_EQ(second->Bottom(), c.screenHeight) << "as high as it must be to fit";

  // With 1-pixel sides the framed widths are 690 and 802 at scale 1: 1920 columns leave 428 over,
  // 1280 fall short by 212.
  const int room = c.screenWidth - first->OuterWidth() - second->OuterWidth();
  if (room >= 0) {
    EXPECT_EQ(OverlapWidth(*first, *second), 0) << "side by side, the detection window covers none of the main one";
  } else {
    // With both windows wholly on the screen, an overlap of -room is the least possible, reached
    // only when they touch opposite side edges.
    EXPECT_EQ(OverlapWidth(*first, *second), -room) << "they overlap by no more than the screen is too narrow";
    // Columns in common do not prove an overlap, since one window could lie below the other; rows
    // must be shared as well.
    EXPECT_GT(OverlapHeight(*first, *second), 0);
  }

  const std::string warning = "e2pr4sim: the detection window does not fit the screen at scale " +
                              std::to_string(c.scale) + "; it is shown at scale " + std::to_string(c.detectionScale);
  detection.close();
  main.close();
  EXPECT_EQ(program.waitForExit(), 0);
  // Read after the exit, so that it holds everything the program wrote.
  const std::string err = program.readStderr();
  // At equal scales no message with the program's prefix may appear at all; otherwise the warning
  // must name both scales.
  if (c.detectionScale == c.scale) {
    EXPECT_EQ(err.find("e2pr4sim:"), std::string::npos) << err;
  } else {
    EXPECT_NE(err.find(warning), std::string::npos) << err;
  }
}

// In the last case a detection window at scale 2 is 1600 wide, the whole screen before any side
// border is added, so it drops to scale 1 while the main window stays at 2. The names become part
// of the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    Screens, DetectionPlacement,
    ::testing::Values(PlacementCase{"WideEnoughForBoth", 1920, 1200, nullptr, "", 1, 1},
                      PlacementCase{"TooNarrowForBoth", 1280, 800, nullptr, "", 1, 1},
                      PlacementCase{"ForcedScaleTwo", 1920, 1200, "2", "", 2, 2},
                      PlacementCase{"DesktopDpiOf192", 1920, 1200, nullptr, "Xft.dpi: 192", 2, 2},
                      PlacementCase{"ForcedScaleThreeOnAHighScreen", 2560, 1600, "3", "", 3, 3},
                      PlacementCase{"ScaleTwoTooWideForTheDetectionWindow", 1600, 1200, "2", "", 2, 1}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
