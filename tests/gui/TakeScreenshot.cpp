// Makes the README's screenshot: the program's window after its first run,
// under a private X server, written as a PNG to the path given. Fails when the
// first run's picture never shows: then nothing is written.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/gui/ExpectedPicture.h"
#include "tests/gui/RunningProgram.h"
#include "tests/harness/GuiHarness.h"
#include "tests/harness/Tool.h"

namespace fs = std::filesystem;
using namespace guitest;

namespace {

fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "e2pr4sim-screenshot-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw HarnessError(std::string("mkdtemp: ") + std::strerror(errno));
  return pattern;
}

// Starts the program with its logs in `artifacts`, presses the button once and
// captures the window once the plot shows the first run.
void TakeScreenshot(const fs::path& output, const fs::path& artifacts) {
  XServer::Options options;
  options.artifactsDir = artifacts;
  RunningProgram program(options, E2PR4SIM_PATH);
  program.window.focus();
  program.window.click(expected::kButtonCentreX, expected::kButtonCentreY);
  try {
    expected::WaitForPlot(program.window, expected::Plot(1), program.server.timeout());
  } catch (const HarnessError& error) {
    throw std::runtime_error(std::string("the first run's picture never showed: ") + error.what());
  }
  program.window.moveMouse(680, 475);  // the pointer out of the picture
  program.window.capture(output);
  // Written again without time stamps or text chunks: the same pixels give the same file.
  program.server.runTool({kImageMagickConvert, "png:" + output.string(), "-strip", "-define",
                          "png:exclude-chunks=date,time", "png:" + output.string()});
  program.window.close();
  const int exitCode = program.process.waitForExit();
  if (exitCode != 0) throw HarnessError("the program ended with " + std::to_string(exitCode));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: take_screenshot OUTPUT.png\n");
    return 2;
  }
  fs::path artifacts;
  try {
    artifacts = MakeTempDir();
    TakeScreenshot(fs::absolute(argv[1]), artifacts);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "take_screenshot: %s\n", error.what());
    if (!artifacts.empty()) std::fprintf(stderr, "take_screenshot: the X server's logs are kept in %s\n", artifacts.c_str());
    return 1;
  }
  fs::remove_all(artifacts);
  return 0;
}
