// The text of the save dialog's boxes: a path with a non-ASCII folder name
// shown as it is (not converted a second time), and a very long path wrapped
// so that the box stays on the screen.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "testkit/harness/GuiTest.h"
#include "tests/files/ScratchFolder.h"
#include "tests/gui/SavingSteps.h"

namespace {

using namespace guitest;
using namespace saving;
namespace fs = std::filesystem;

constexpr const char* kProposed = "e2pr4sim-run-0.png";

// What the three boxes of the save dialog showed for one folder.
struct BoxPictures {
  Image refusal;   // "Path does not exist" for a name typed in a missing folder
  Image question;  // replace the read-only file?
  Image error;     // the read-only file refused
};

BoxPictures BoxesShownIn(const fs::path& folder, const std::string& tag) {
  ReadOnlyFile(folder / kProposed, "an earlier picture");
  ProgramInFolder program(folder);
  BoxPictures pictures;
  program.SaveKey();
  const ClientWindow dialog = SaveDialog(program.server);
  dialog.type("missing/x.png");
  dialog.key("Return");
  dialog.waitUntilGone();
  // Shown while the dialog is away, captioned as the dialog is.
  const ClientWindow refusal = ShownBox(program.server, "Save Picture");
  WaitUntilSettled(refusal, program.server);
  pictures.refusal = refusal.capture("refusal-" + tag + ".png");
  Answer(refusal, "Return");
  Answer(SaveDialog(program.server), "Escape");

  program.SaveKey();
  AcceptSaveDialog(program.server);
  const ClientWindow question = ShownBox(program.server, "Confirm Save Picture");
  WaitUntilSettled(question, program.server);
  pictures.question = question.capture("question-" + tag + ".png");
  Answer(question, "y");
  const ClientWindow error = ShownBox(program.server, "e2pr4sim");
  WaitUntilSettled(error, program.server);
  pictures.error = error.capture("error-" + tag + ".png");
  Answer(error, "Return");
  return pictures;
}

// The first and last column in which two pictures of one size differ; nothing when they are the same.
std::optional<std::pair<int, int>> DifferingColumns(const Image& a, const Image& b) {
  std::optional<std::pair<int, int>> columns;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        columns = columns ? std::pair(std::min(columns->first, x), std::max(columns->second, x)) : std::pair(x, x);
  return columns;
}

bool OnScreen(const Rect& box, const XServer& server) {
  return box.x >= 0 && box.y >= 0 && box.x + box.width <= server.screenWidth() &&
         box.y + box.height <= server.screenHeight();
}

}  // namespace

// "u" and "ü" are equally wide in the box's font: a path shown right differs
// only in the dots of the one letter, a path converted twice ("Ã¼") shifts the
// rest of its line.
TEST(DialogText, ANonAsciiFolderNameIsShownAsItIsInEveryBox) {
  ScratchFolder scratch;
  const BoxPictures plain = BoxesShownIn(scratch.MakeFolder("w3u"), "w3u");
  const BoxPictures umlaut = BoxesShownIn(scratch.MakeFolder("w3\xC3\xBC"), "w3-umlaut");
  constexpr int kOneGlyph = 12;  // the boxes' font size at scale 1
  for (const auto& [what, a, b] :
       {std::tuple{"refusal", plain.refusal, umlaut.refusal}, std::tuple{"question", plain.question, umlaut.question},
        std::tuple{"error", plain.error, umlaut.error}}) {
    SCOPED_TRACE(what);
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    const auto columns = DifferingColumns(a, b);
    ASSERT_TRUE(columns.has_value()) << "the box does not show the folder's name";
    EXPECT_LE(columns->second - columns->first + 1, kOneGlyph)
        << "columns " << columns->first << " to " << columns->second << " differ";
  }
}

class LongPathBoxes : public ::testing::TestWithParam<int> {};

TEST_P(LongPathBoxes, WrapTheirLinesAndStayOnTheScreen) {
  const int s = GetParam();
  ScratchFolder scratch;
  // Some 1,800 bytes of path (the file chooser keeps paths up to 2,048): far wider than the screen on one line.
  fs::path deep = scratch.path();
  for (char name = 'a'; name < 'a' + 9; ++name) deep /= std::string(200, name);
  fs::create_directories(deep);
  ReadOnlyFile(deep / kProposed, "an earlier picture");
  ProgramInFolder program(deep, s, s == 1 ? "1280x1024x24" : "1600x1200x24");
  program.SaveKey();
  AcceptSaveDialog(program.server);
  const ClientWindow question = ShownBox(program.server, "Confirm Save Picture");
  question.capture("question.png");
  EXPECT_TRUE(OnScreen(question.geometry(), program.server)) << question.geometry();
  Answer(question, "y");
  const ClientWindow error = ShownBox(program.server, "e2pr4sim");
  error.capture("error.png");
  EXPECT_TRUE(OnScreen(error.geometry(), program.server)) << error.geometry();
  EXPECT_GT(error.geometry().height, 200 * s) << "the path takes many lines";
  waitUntil("the whole path on standard error", program.server.timeout(),
            [&] { return program.process.readStderr().find((deep / kProposed).string()) != std::string::npos; });
  Answer(error, "Return");
}

INSTANTIATE_TEST_SUITE_P(DialogText, LongPathBoxes, ::testing::Values(1, 2),
                         [](const auto& info) { return "Scale" + std::to_string(info.param); });
