#pragma once
// One start of the program (or of a tool that runs it, such as valgrind) on a private X server of its
// own, its main window found and its first frame shown; and what tests and benchmarks do with it:
// press the button, wait for a picture. Ends, with its server, when it goes.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testkit/ExpectedPicture.h"
#include "testkit/harness/GuiHarness.h"

class RunningProgram {
 public:
  RunningProgram(guitest::XServer::Options options, const std::filesystem::path& program,
                 std::vector<std::string> args = {});

  // Presses the button in one of its ways: "click", "space", "alt+c", "c".
  void Press(const std::string& how) const;
  // Waits (the server's timeout) until the plot shows `expected` outside the button; throws otherwise.
  void WaitForPlot(const guitest::Image& expected) const;

  guitest::XServer server;
  guitest::ChildProcess process;
  guitest::ClientWindow window;
};
