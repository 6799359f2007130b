// The About box, the save dialog and the error box at display scale 2: twice
// their size at scale 1, their text in a font twice the size.

#include <functional>
#include <ostream>
#include <string>

#include "testkit/harness/GuiTest.h"
#include "tests/files/ScratchFolder.h"
#include "tests/gui/SavingSteps.h"

namespace {

using namespace guitest;
using namespace saving;
namespace fs = std::filesystem;

struct ScaledWindow {
  const char* name;
  const char* caption;
  // Brings the window up.
  std::function<void(const ProgramInFolder&)> open;
  // Where the first line of its text lies at scale 1, and nothing else dark:
  // no icon, no button, no frame.
  Rect firstTextLine;
};

void PrintTo(const ScaledWindow& w, std::ostream* out) { *out << w.name; }

void OpenErrorBox(const ProgramInFolder& program) {
  program.SaveKey();
  AcceptSaveDialog(program.server);
  Answer(ShownBox(program.server, "Confirm Save Picture"), "y");
}

const ScaledWindow kWindows[] = {
    {"about box", "About E2PR4 Signal Simulator",
     [](const ProgramInFolder& p) { p.window.focus(), p.window.key("F1"); }, Rect{64, 14, 300, 14}},
    {"save dialog", "Save Picture", [](const ProgramInFolder& p) { p.SaveKey(); }, Rect{0, 0, 62, 40}},
    {"error box", "e2pr4sim", OpenErrorBox, Rect{64, 14, 300, 14}},
};

// The height of the first run of rows with dark (text) pixels in `band`.
int FirstInkRunHeight(const Image& picture, Rect band) {
  auto dark = [&](int y) {
    for (int x = band.x; x < band.x + band.width && x < picture.width(); ++x) {
      const Rgb p = picture.pixel(x, y);
      if (p.r < 96 && p.g < 96 && p.b < 96) return true;
    }
    return false;
  };
  int y = band.y;
  while (y < band.y + band.height && !dark(y)) ++y;
  const int top = y;
  while (y < band.y + band.height && dark(y)) ++y;
  return y - top;
}

struct Shown {
  Rect geometry;
  int inkHeight = 0;
};

Shown ShownAt(const ScaledWindow& w, int s) {
  ScratchFolder folder;
  ReadOnlyFile(folder / "e2pr4sim-run-0.png", "an earlier picture");
  ProgramInFolder program(folder.path(), s, "1600x1200x24");
  w.open(program);
  const ClientWindow shown = ShownBox(program.server, w.caption);
  WaitUntilSettled(shown, program.server);  // the chooser fills its list after it shows
  const Image picture = shown.capture(std::string(w.name) + "-scale" + std::to_string(s) + ".png");
  Shown result{shown.geometry()};
  const Rect r = w.firstTextLine;
  result.inkHeight = FirstInkRunHeight(picture, {r.x * s, r.y * s, r.width * s, r.height * s});
  Answer(shown, "Escape");
  return result;
}

class DialogScale : public ::testing::TestWithParam<ScaledWindow> {};

}  // namespace

TEST_P(DialogScale, AtScaleTwoTheWindowAndItsTextAreTwiceAsLarge) {
  const ScaledWindow& w = GetParam();
  const Shown one = ShownAt(w, 1), two = ShownAt(w, 2);
  // Text measured in a font twice the size is about, not exactly, twice as wide.
  EXPECT_NEAR(two.geometry.width, 2 * one.geometry.width, one.geometry.width * 15 / 100);
  EXPECT_NEAR(two.geometry.height, 2 * one.geometry.height, one.geometry.height * 15 / 100);
  ASSERT_GT(one.inkHeight, 0) << "no text found at scale 1";
  EXPECT_NEAR(two.inkHeight, 2 * one.inkHeight, 3) << "the text's first line, " << one.inkHeight << " px high at 1";
}

INSTANTIATE_TEST_SUITE_P(SaveDialog, DialogScale, ::testing::ValuesIn(kWindows), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});
