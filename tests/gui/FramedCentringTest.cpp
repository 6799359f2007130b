// Centring under a window manager that reports its frame: the title bar and
// borders stay on the screen even when the window only just fits. Openbox
// keeps a title bar on the screen by itself; a frame reported without a window
// manager (another client setting the property, as a window manager does)
// shows the program moving its window on its own.

#include <cstdio>
#include <optional>
#include <string>

#include "testkit/ExpectedPicture.h"
#include "testkit/ScaledPicture.h"
#include "testkit/harness/GuiTest.h"

namespace {

using namespace guitest;

struct Extents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// _NET_FRAME_EXTENTS as xprop prints it: "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 29, 4".
std::optional<Extents> FrameExtents(const XServer& server, const ClientWindow& window) {
  const std::string out = server.runTool({"xprop", "-id", window.idText(), "_NET_FRAME_EXTENTS"}).out;
  Extents e;
  const auto equals = out.find('=');
  if (equals == std::string::npos ||
      std::sscanf(out.c_str() + equals + 1, " %d, %d, %d, %d", &e.left, &e.right, &e.top, &e.bottom) != 4)
    return std::nullopt;
  return e;
}

}  // namespace

// A 1920 x 1000 screen at scale 2: the 1376 x 966 window centred would put the
// title bar above the top of the screen.
TEST(FramedCentring, UnderOpenboxTheWholeFrameStaysOnTheScreenAtScaleTwo) {
  XServer::Options options = serverOptionsForCurrentTest(/*windowManager=*/true);
  options.screen = "1920x1000x24";
  XServer server(options);
  ChildProcess program = server.launch(E2PR4SIM_PATH, {}, {{"E2PR4_SCALE", "2"}});
  const ClientWindow window = server.waitForWindow(expected::kCaption);
  scaled::WaitForFirstFrame(window, 2);
  ASSERT_EQ(window.geometry().height, 966);

  std::optional<Extents> frame;
  Rect client;
  waitUntil(
      "the window's frame wholly on the screen", server.timeout(),
      [&] {
        frame = FrameExtents(server, window);
        client = window.geometry();
        return frame && frame->top > 0 && client.y - frame->top >= 0 && client.x - frame->left >= 0 &&
               client.y + client.height + frame->bottom <= 1000 && client.x + client.width + frame->right <= 1920;
      },
      [&] {
        if (!frame) return std::string("the window manager reported no frame");
        return "client at (" + std::to_string(client.x) + ", " + std::to_string(client.y) + "), frame " +
               std::to_string(frame->left) + ", " + std::to_string(frame->right) + ", " + std::to_string(frame->top) +
               ", " + std::to_string(frame->bottom);
      });
  window.capture("framed.png");
  // Still centred across: only the height did not fit.
  EXPECT_EQ(client.x, (1920 - 1376) / 2);
}

TEST(FramedCentring, AReportedFrameMovesTheWindowDownUntilItsTitleBarIsOnTheScreen) {
  XServer::Options options = serverOptionsForCurrentTest();
  options.screen = "1920x1000x24";
  XServer server(options);
  ChildProcess program = server.launch(E2PR4SIM_PATH, {}, {{"E2PR4_SCALE", "2"}});
  const ClientWindow window = server.waitForWindow(expected::kCaption);
  scaled::WaitForFirstFrame(window, 2);
  // Centred, 17 pixels down, the toolkit's guess of a title bar makes it 20.
  ASSERT_LT(window.geometry().y, 29);

  server.runTool({"xprop", "-id", window.idText(), "-f", "_NET_FRAME_EXTENTS", "32c", "-set", "_NET_FRAME_EXTENTS",
                  "1, 1, 29, 4"});
  waitUntil("the window below its 29-pixel title bar", server.timeout(), [&] { return window.geometry().y == 29; });
  EXPECT_EQ(window.geometry().x, (1920 - 1376) / 2) << "across, it fitted already";
  scaled::WaitForFirstFrame(window, 2);
}
