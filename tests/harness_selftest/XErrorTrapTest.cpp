// X errors inside traps: each trap sees the errors of its own requests only, however they nest.
#include "testkit/harness/GuiTest.h"
// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#include "testkit/harness/XErrorTrap.h"

namespace guitest {
namespace {

// A window id the server no longer knows: any request about it fails with BadWindow.
Window DestroyedWindow(Display* display) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, window);
  XSync(display, False);
  return window;
}

void FailOneRequest(Display* display, Window gone) {
  XMapWindow(display, gone);  // no reply: the error comes back asynchronously
}

class XErrorTrapTest : public ::testing::Test {
 protected:
  XServer server{serverOptionsForCurrentTest()};
  Display* display = server.display();
  Window gone = DestroyedWindow(display);
};

TEST_F(XErrorTrapTest, RecordsTheFirstErrorOfItsRequests) {
  XErrorTrap trap(display);
  EXPECT_FALSE(trap.failed());
  FailOneRequest(display, gone);
  EXPECT_TRUE(trap.failed());
  EXPECT_EQ(trap.errorCode(), BadWindow);
}

TEST_F(XErrorTrapTest, AnInnerTrapsErrorStaysOutOfTheOuterTrap) {
  XErrorTrap outer(display);
  {
    XErrorTrap inner(display);
    FailOneRequest(display, gone);
    EXPECT_TRUE(inner.failed());
  }
  EXPECT_FALSE(outer.failed());
  EXPECT_EQ(outer.errorCode(), 0);
}

TEST_F(XErrorTrapTest, TheOuterTrapsErrorSurvivesAnInnerTrap) {
  XErrorTrap outer(display);
  FailOneRequest(display, gone);  // not yet synced: the inner trap must not take it
  {
    XErrorTrap inner(display);
    EXPECT_FALSE(inner.failed());
  }
  EXPECT_TRUE(outer.failed());
  EXPECT_EQ(outer.errorCode(), BadWindow);
}

}  // namespace
}  // namespace guitest
