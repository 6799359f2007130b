// The harness against a real FLTK window: the bare window program (688 x 483, painted (0, 255, 0)).
#include <algorithm>

#include "testkit/harness/GuiTest.h"

namespace guitest {
namespace {

constexpr Rgb kGreen{0, 255, 0};

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The parameter says whether openbox runs.
class BareWindow : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { window.waitForPixel(40, 439, kGreen); }

  XServer server{serverOptionsForCurrentTest(GetParam())};
  ChildProcess program = server.launch(BARE_WINDOW_PATH);
  ClientWindow window = server.waitForWindow("Bare Window");
};

INSTANTIATE_TEST_SUITE_P(, BareWindow, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithOpenbox" : "WithoutWindowManager"; });

TEST_P(BareWindow, IsFoundByCaptionWithItsSizeHintsAndColour) {
  EXPECT_EQ(window.caption(), "Bare Window");
  EXPECT_EQ(window.mapState(), MapState::Viewable);
  const Rect geometry = window.geometry();
  EXPECT_EQ(geometry.width, 688);
  EXPECT_EQ(geometry.height, 483);
  // FLTK pins a window without a resizable widget to its size.
  const SizeHints hints = window.sizeHints();
  EXPECT_EQ(hints.min, (Size{688, 483}));
  EXPECT_EQ(hints.max, (Size{688, 483}));
  EXPECT_EQ(window.pixel(0, 0), kGreen);
  EXPECT_EQ(window.pixel(687, 482), kGreen);
}

TEST_P(BareWindow, ScreenshotIsKeptAndReadsBackTheWindowsPixels) {
  const Image shot = window.capture("bare_window.png");
  EXPECT_TRUE(std::filesystem::exists(server.artifactsDir() / "bare_window.png"));
  ASSERT_EQ(shot.width(), 688);
  ASSERT_EQ(shot.height(), 483);
  for (const auto& [x, y] : {std::pair{0, 0}, {40, 40}, {40, 439}, {687, 482}}) {
    EXPECT_EQ(shot.pixel(x, y), kGreen) << "at (" << x << ", " << y << ")";
  }
}

TEST_P(BareWindow, ClosingItEndsTheProgramWithExitCodeZero) {
  window.close();
  EXPECT_EQ(program.waitForExit(), 0);
  // The server destroys the window once it has seen the client go, shortly after the exit.
  EXPECT_NO_THROW(window.waitUntilGone());
  EXPECT_GT(program.peakRssKiB(), 0);
}

TEST_P(BareWindow, KeysReachTheFocusedWindow) {
  window.focus();
  EXPECT_TRUE(window.hasFocus());
  window.key("Escape");  // FLTK closes a window on Escape by default
  EXPECT_EQ(program.waitForExit(), 0);
}

class BareWindowWithoutWindowManager : public BareWindow {};
INSTANTIATE_TEST_SUITE_P(, BareWindowWithoutWindowManager, ::testing::Values(false));

TEST_P(BareWindowWithoutWindowManager, ResizeRequestsReachTheServer) {
  window.requestResize(400, 300);
  waitUntil("the resize to 400 x 300", server.timeout(), [&] {
    const Rect geometry = window.geometry();
    return geometry.width == 400 && geometry.height == 300;
  });
}

TEST_P(BareWindowWithoutWindowManager, MinimisingNeedsAWindowManager) {
  EXPECT_THROW(window.minimize(), HarnessError);
  EXPECT_TRUE(window.allowedActions().empty());
}

class BareWindowWithOpenbox : public BareWindow {};
INSTANTIATE_TEST_SUITE_P(, BareWindowWithOpenbox, ::testing::Values(true));

// The window manager sets WM_STATE and _NET_WM_STATE one after the other: each is waited for.
TEST_P(BareWindowWithOpenbox, MinimisesAndRestores) {
  window.minimize();
  EXPECT_TRUE(window.isIconic());
  waitUntil("_NET_WM_STATE_HIDDEN", server.timeout(),
            [&] { return contains(window.netWmState(), "_NET_WM_STATE_HIDDEN"); });
  window.restore();
  waitUntil("WM_STATE normal again", server.timeout(), [&] { return !window.isIconic(); });
  window.waitForPixel(40, 439, kGreen);
}

TEST_P(BareWindowWithOpenbox, WindowManagerListsItsActions) {
  const auto actions = window.allowedActions();
  EXPECT_TRUE(contains(actions, "_NET_WM_ACTION_CLOSE"));
  EXPECT_TRUE(contains(actions, "_NET_WM_ACTION_MINIMIZE"));
  // Its size is pinned, so openbox offers no resizing.
  EXPECT_FALSE(contains(actions, "_NET_WM_ACTION_RESIZE"));
}

}  // namespace
}  // namespace guitest
