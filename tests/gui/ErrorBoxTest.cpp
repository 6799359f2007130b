// Failures are shown in the error box, and the program goes on (or, at
// start-up, ends with exit code 0).

#include <functional>
#include <string>

#include "testkit/ExpectedPicture.h"
#include "testkit/harness/GuiTest.h"

using namespace guitest;

namespace {

// Waits (the server's timeout) until the process has printed `text` to its `stream`, read by `read`.
void WaitForOutput(const XServer& server, const char* stream, const std::function<std::string()>& read,
                   const std::string& text) {
  std::string seen;
  waitUntil(
      "\"" + text + "\" on " + stream, server.timeout(),
      [&] { return (seen = read()).find(text) != std::string::npos; },
      [&] { return std::string(stream) + " so far: \"" + seen + "\""; }, Millis{20});
}

}  // namespace

TEST(ErrorBox, AMalformedLayoutIsShownAndTheProgramReturnsZero) {
  XServer server(serverOptionsForCurrentTest());
  ChildProcess program = server.launch(MALFORMED_LAYOUT_PROGRAM);
  // The box is captioned with the application's title: the program file's name.
  ClientWindow box = server.waitForWindow("e2pr4sim_malformed_layout");
  box.waitUntilViewable();
  WaitForOutput(
      server, "stderr", [&] { return program.readStderr(); }, "line 7");
  EXPECT_FALSE(server.findWindow(expected::kCaption)) << "no main window after a failed construction";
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
  WaitForOutput(
      server, "stderr", [&] { return program.readStderr(); }, "\n");
  // The box's copy on standard error: one line, the control bytes escaped.
  EXPECT_EQ(program.readStderr(), "handler_failure_probe: the first run failed in \\x1b]0;dir\\x07\n");
  box.focus();
  box.key("Return");
  box.waitUntilGone();
  window.focus();
  window.click(97, 52);
  WaitForOutput(
      server, "stdout", [&] { return program.readStdout(); }, "click 2");
  EXPECT_TRUE(program.running());
  window.close();
  EXPECT_EQ(program.waitForExit(), 0);
}
