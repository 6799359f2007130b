// A recording channel read back without noise or jitter at a low density on
// PR4, in a real window: no errors, and the eye is open in the pixels: at every
// sampling instant the equalised sample's ring stands nearer its level's line
// than the boundary half-way to the next level.

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/window/DetectionPicture.h"
#include "channel/ChannelModel.h"
#include "testkit/ExpectedPicture.h"
#include "testkit/RunningProgram.h"
#include "testkit/harness/GuiTest.h"

using namespace guitest;

namespace {

constexpr const char* kTitle = "E2PR4 Signal Simulator: Detection";
constexpr int kPictureLeft = 90, kPictureTop = 68;
constexpr int kPr4Memory = 2;

std::string CopiedLines(RunningProgram& program, ClientWindow& window) {
  window.key("ctrl+c");
  std::string text;
  waitUntil("the copied lines", program.server.timeout(), [&] {
    const ToolResult result = program.server.runTool({"xclip", "-o", "-selection", "clipboard"});
    text = result.out;
    return result.exitCode == 0 && text.find("SNR_p: off") != std::string::npos;
  });
  return text;
}

}  // namespace

TEST(DetectionEye, WithoutNoiseAtDensityOneOnPr4ThereAreNoErrorsAndTheEyeIsOpen) {
  namespace dp = detection_picture;
  XServer::Options options = serverOptionsForCurrentTest();
  options.screen = "2400x1200x24";
  RunningProgram program(options, E2PR4SIM_PATH, {"--snr", "12", "--channel", "lorentz:1", "--target", "pr4"});
  ClientWindow window = program.server.waitForWindow(kTitle);
  window.waitUntilViewable();
  window.focus();
  window.key("n");
  const Rgb yellow{255, 255, 0};
  for (int run = 1; run <= 3; ++run) {
    window.key("c");
    program.WaitForPlot(expected::Plot(run));
    const std::string lines = CopiedLines(program, window);
    EXPECT_NE(lines.find("Errors: Viterbi 0\n"), std::string::npos) << lines;
    const int middle = kPictureTop + dp::kSamplesTop + dp::kSamplesHeight / 2;
    Image shown = window.grab({0, 0, window.geometry().width, window.geometry().height});
    for (int k = 0; k < kBitsPerRun + kPr4Memory; ++k) {
      const int x = kPictureLeft + dp::ColumnOf(k);
      int top = -1, bottom = -1;
      for (int y = kPictureTop + dp::kSamplesTop; y < kPictureTop + dp::kSamplesHeight; ++y)
        if (shown.pixel(x, y) == yellow) {
          if (top < 0) top = y;
          bottom = y;
        }
      ASSERT_GE(top, 0) << "no ring at sample " << k << " of run " << run;
      const double centre = (top + bottom) / 2.0;
      const double level = std::round((middle - centre) / dp::kLevelPixels);  // the nearest level's value
      EXPECT_LE(std::abs(level), 1) << "PR4 levels are -1, 0 and 1";
      EXPECT_LT(std::abs(middle - level * dp::kLevelPixels - centre), dp::kLevelPixels / 2.0)
          << "sample " << k << " of run " << run << " crosses the boundary";
    }
  }
}
