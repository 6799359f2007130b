// Failures are shown in the error box, and the program goes on (or, at
// start-up, ends with exit code 0).

#include <chrono>
#include <thread>

#include "tests/harness/GuiTest.h"

using namespace guitest;

namespace {

// Waits until the process has printed `text` to the stream read by `read`.
template <class Read>
bool WaitForOutput(Read read, const std::string& text) {
  for (int i = 0; i < 250; ++i) {
    if (read().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

TEST(ErrorBox, AMalformedLayoutIsShownAndTheProgramReturnsZero) {
  XServer server(serverOptionsForCurrentTest());
  ChildProcess program = server.launch(MALFORMED_LAYOUT_PROGRAM);
  // The box is captioned with the application's title: the program file's name.
  ClientWindow box = server.waitForWindow("e2pr4sim_malformed_layout");
  box.waitUntilViewable();
  EXPECT_TRUE(WaitForOutput([&] { return program.readStderr(); }, "line 7"));
  EXPECT_FALSE(server.findWindow("E2PR4 Signal Simulator")) << "no main window after a failed construction";
  box.capture("error-box.png");
  box.focus();
  box.key("Return");
  EXPECT_EQ(program.waitForExit(), 0);
}

TEST(ErrorBox, AFailingClickHandlerIsShownAndTheWindowKeepsWorking) {
  XServer server(serverOptionsForCurrentTest());
  ChildProcess program = server.launch(HANDLER_FAILURE_PROBE);
  ClientWindow window = server.waitForWindow("Handler Failure Probe");
  window.waitUntilViewable();
  window.focus();
  window.click(97, 52);
  ClientWindow box = server.waitForWindow("handler_failure_probe");
  box.waitUntilViewable();
  EXPECT_TRUE(WaitForOutput([&] { return program.readStderr(); }, "the first run failed"));
  box.focus();
  box.key("Return");
  box.waitUntilGone();
  window.focus();
  window.click(97, 52);
  EXPECT_TRUE(WaitForOutput([&] { return program.readStdout(); }, "click 2"));
  EXPECT_TRUE(program.running());
  window.close();
  EXPECT_EQ(program.waitForExit(), 0);
}
