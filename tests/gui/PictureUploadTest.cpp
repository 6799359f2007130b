// Every way the plot reaches the X server shows the same pixels: shared
// memory or a plain image, 24 and 16-bit TrueColor screens, scale 1 and 2.

#include <ostream>
#include <string>
#include <vector>

#include "testkit/ExpectedPicture.h"
#include "testkit/ScaledPicture.h"
#include "testkit/harness/GuiTest.h"

namespace {

using namespace guitest;

// One case of the test: depth and sharedMemory set up the server, scale sets the display
// resolution and the expected window size, and name becomes the test's name.
struct UploadPath {
  const char* name;
  int depth;
  bool sharedMemory;
  int scale;
};

void PrintTo(const UploadPath& p, std::ostream* out) { *out << p.name; }

// A colour as a 16-bit (5-6-5) screen holds it, read back as the harness reads pixels.
std::uint8_t Narrowed(std::uint8_t component, int bits) {
  const unsigned max = (1u << bits) - 1;
  // Keeps the top bits and stretches them back to 0..255. With 5 bits, 200 becomes 200 >> 3 = 25
  // and then 25 * 255 / 31 = 205; 0 and 255 stay as they are.
  return static_cast<std::uint8_t>((component >> (8 - bits)) * 255 / max);
}

Image AsShownAtDepth(const Image& picture, int depth) {
  if (depth != 16) return picture;
  std::vector<Rgb> pixels;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb c = picture.pixel(x, y);
      pixels.push_back({Narrowed(c.r, 5), Narrowed(c.g, 6), Narrowed(c.b, 5)});
    }
  return Image(picture.width(), picture.height(), std::move(pixels));
}

class PictureUpload : public ::testing::TestWithParam<UploadPath> {};

TEST_P(PictureUpload, ShowsTheFrameAndEveryRunExactly) {
  const UploadPath& path = GetParam();
  XServer::Options options = serverOptionsForCurrentTest();
  options.screen = "1600x1200x" + std::to_string(path.depth);
  if (!path.sharedMemory) options.serverArguments = {"-extension", "MIT-SHM"};
  // 192 is twice the usual 96 dpi; the width check below confirms that the program took scale 2
  // from it.
  if (path.scale == 2) options.resources = "Xft.dpi: 192";
  XServer server(options);
  const bool offered = server.runTool({"xdpyinfo", "-queryExtensions"}).out.find("MIT-SHM") != std::string::npos;
  // Without this check a case could pass on the other upload path than the one it names.
  ASSERT_EQ(offered, path.sharedMemory) << "the server offers shared memory only when it should";

  ChildProcess program = server.launch(E2PR4SIM_PATH);
  ClientWindow window = server.waitForWindow(expected::kCaption);
  scaled::WaitForFirstFrame(window, path.scale);
  ASSERT_EQ(window.geometry().width, 688 * path.scale);
  // The expected plot is narrowed at its original size and the scale is passed on separately.
  scaled::WaitForPlot(window, AsShownAtDepth(expected::Plot(0), path.depth), path.scale, server.timeout());
  // The first run changes most of the picture, the next ones only the curves' pixels.
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    scaled::ClickButton(window, path.scale);
    // Waiting for each run before the next click also catches partial updates: stale pixels of the
    // previous picture would keep the plot from matching.
    scaled::WaitForPlot(window, AsShownAtDepth(expected::Plot(run), path.depth), path.scale, server.timeout());
  }
  window.close();
  EXPECT_EQ(program.waitForExit(), 0);
  // Read after the exit, so that messages written while closing count too.
  EXPECT_EQ(program.readStderr(), "");
}

// Seven of the eight combinations; a plain image at depth 16 is tried at scale 2 only. The names
// hold just letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Paths, PictureUpload,
    ::testing::Values(UploadPath{"SharedDepth24Scale1", 24, true, 1}, UploadPath{"SharedDepth24Scale2", 24, true, 2},
                      UploadPath{"PlainDepth24Scale1", 24, false, 1}, UploadPath{"PlainDepth24Scale2", 24, false, 2},
                      UploadPath{"SharedDepth16Scale1", 16, true, 1}, UploadPath{"SharedDepth16Scale2", 16, true, 2},
                      UploadPath{"PlainDepth16Scale2", 16, false, 2}),
    [](const ::testing::TestParamInfo<UploadPath>& info) { return std::string(info.param.name); });

}  // namespace
