/*
 * Launches the program on its own X server, and presses its button or awaits a picture through the
 * window found there.
 */
#include "testkit/RunningProgram.h"

// Members initialise in declaration order; process and window both need the server first.
RunningProgram::RunningProgram(guitest::XServer::Options options, const std::filesystem::path& program,
                               std::vector<std::string> args)
    : server(std::move(options)),
      process(server.launch(program, std::move(args))),
      window(server.waitForWindow(expected::kCaption)) {
  expected::WaitForFirstFrame(window);
}

// Anything but "click" is passed on as a key name.
void RunningProgram::Press(const std::string& how) const {
  window.focus();
  if (how == "click") window.click(expected::kButtonCentreX, expected::kButtonCentreY);
  else window.key(how);
}

void RunningProgram::WaitForPlot(const guitest::Image& expectedPlot) const {
  expected::WaitForPlot(window, expectedPlot, server.timeout());
}
