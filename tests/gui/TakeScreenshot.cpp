// Makes the README's screenshot: the program's window after its first run,
// under a private X server, written as a PNG to the path given.

#include <cstdio>
#include <filesystem>

#include "tests/gui/ExpectedPicture.h"
#include "tests/harness/GuiHarness.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: take_screenshot OUTPUT.png\n");
    return 2;
  }
  using namespace guitest;
  try {
    XServer::Options options;
    options.artifactsDir = std::filesystem::temp_directory_path() / "e2pr4sim-screenshot";
    XServer server(options);
    ChildProcess program = server.launch(E2PR4SIM_PATH);
    ClientWindow window = server.waitForWindow("E2PR4 Signal Simulator");
    window.waitForPixel(expected::kPlotLeft, expected::kPlotTop + expected::kPlotHeight - 1, Rgb{0, 255, 0});
    window.focus();
    window.click(expected::kButtonLeft + 37, expected::kButtonTop + 12);
    const Image first = expected::Plot(1);
    for (int tries = 0; tries < 500; ++tries) {
      const Image shown =
          window.grab({expected::kPlotLeft, expected::kPlotTop, expected::kPlotWidth, expected::kPlotHeight});
      if (expected::PlotDifferences(first, shown) == 0) break;
    }
    window.moveMouse(680, 475);  // the pointer out of the picture
    window.capture(std::filesystem::absolute(argv[1]));
    window.close();
    return program.waitForExit() == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "take_screenshot: %s\n", error.what());
    return 1;
  }
}
