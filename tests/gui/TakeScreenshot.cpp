// Makes the README's screenshots: the program's window after its first run,
// under a private X server, written as a PNG to the path given; with --scale 2
// on a 192 dpi screen (Xft.dpi), the window at display scale 2. The PNG holds
// no time stamps: the same picture gives the same bytes. Fails when the first
// run's picture never shows: then nothing is written.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "testkit/ExpectedPicture.h"
#include "testkit/RunningProgram.h"
#include "testkit/ScaledPicture.h"
#include "testkit/harness/GuiHarness.h"

namespace fs = std::filesystem;
using namespace guitest;

namespace {

fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "e2pr4sim-screenshot-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw HarnessError(std::string("mkdtemp: ") + std::strerror(errno));
  return pattern;
}

// Starts the program with its logs in `artifacts` at display scale `scale`,
// presses the button once and captures the window once the plot shows the
// first run.
void TakeScreenshot(const fs::path& output, const fs::path& artifacts, int scale) {
  XServer::Options options;
  options.artifactsDir = artifacts;
  if (scale == 2) {
    options.screen = "1600x1200x24";
    options.resources = "Xft.dpi: 192";
  }
  XServer server(options);
  ChildProcess process = server.launch(E2PR4SIM_PATH);
  const ClientWindow window = server.waitForWindow(expected::kCaption);
  scaled::WaitForFirstFrame(window, scale);
  window.focus();
  scaled::ClickButton(window, scale);
  try {
    scaled::WaitForPlot(window, expected::Plot(1), scale, server.timeout());
  } catch (const HarnessError& error) {
    throw std::runtime_error(std::string("the first run's picture never showed: ") + error.what());
  }
  window.moveMouse(680 * scale, 475 * scale);  // the pointer out of the picture
  const fs::path captured = artifacts / "window.png";
  window.capture(captured);
  // Without the creation and modification times the encoder would add.
  server.runTool({kImageMagickConvert, "png:" + captured.string(), "-strip", "-define", "png:exclude-chunks=date,time",
                  "png:" + output.string()});
  window.close();
  const int exitCode = process.waitForExit();
  if (exitCode != 0) throw HarnessError("the program ended with " + std::to_string(exitCode));
}

}  // namespace

int main(int argc, char** argv) {
  const bool scaled = argc == 4 && std::strcmp(argv[1], "--scale") == 0 && std::strcmp(argv[2], "2") == 0;
  if (argc != 2 && !scaled) {
    std::fprintf(stderr, "usage: take_screenshot [--scale 2] OUTPUT.png\n");
    return 2;
  }
  const char* output = argv[argc - 1];
  fs::path artifacts;
  try {
    artifacts = MakeTempDir();
    TakeScreenshot(fs::absolute(output), artifacts, scaled ? 2 : 1);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "take_screenshot: %s\n", error.what());
    if (!artifacts.empty())
      std::fprintf(stderr, "take_screenshot: the X server's logs are kept in %s\n", artifacts.c_str());
    return 1;
  }
  fs::remove_all(artifacts);
  return 0;
}
