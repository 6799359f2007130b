#pragma once
// One start of the program (or of a tool that runs it, such as valgrind) on a private X server of its
// own, its main window found and its first frame shown. Ends, with its server, when it goes.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/gui/ExpectedPicture.h"
#include "tests/harness/GuiHarness.h"

struct RunningProgram {
  RunningProgram(guitest::XServer::Options options, const std::filesystem::path& program,
                 std::vector<std::string> args = {})
      : server(std::move(options)),
        process(server.launch(program, std::move(args))),
        window(server.waitForWindow(expected::kCaption)) {
    expected::WaitForFirstFrame(window);
  }

  guitest::XServer server;
  guitest::ChildProcess process;
  guitest::ClientWindow window;
};
