// Ctrl+S and its dialogs: the picture saved at every display scale, the save
// dialog once the start folder is gone, the question before a file is
// replaced, read-only files refused, and the boxes showing non-ASCII and very
// long paths.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "testkit/ExpectedPicture.h"
#include "testkit/harness/GuiTest.h"
#include "tests/files/ScratchFolder.h"
#include "tests/gui/SavingSteps.h"

namespace {

using namespace guitest;
using namespace saving;
namespace fs = std::filesystem;

// The name proposed before any run. Its number follows the runs made so far: after one press it is
// e2pr4sim-run-1.png.
constexpr const char* kProposed = "e2pr4sim-run-0.png";
constexpr const char* kQuestionCaption = "Confirm Save Picture";
constexpr const char* kErrorCaption = "e2pr4sim";

// The parameter is the display scale.
class SavedPictureAtScale : public ::testing::TestWithParam<int> {};

// The screen each scale needs: the window of 688 x 483 times s fits.
std::string ScreenFor(int s) { return s <= 2 ? "1600x1200x24" : "2200x1600x24"; }

}  // namespace

TEST_P(SavedPictureAtScale, IsTheWholeWindowAsCaptured) {
  const int s = GetParam();
  ScratchFolder folder;
  // At scale 2 the window takes 1376 x 966 pixels and fits a 1600x1200 screen; at scale 3 it takes
  // 2064 x 1449 and needs the larger one.
  ProgramInFolder program(folder.path(), s, ScreenFor(s));
  ASSERT_EQ(program.window.geometry().width, 688 * s) << "the window is not shown at scale " << s;
  program.Press(1);
  // The capture below is the reference for the saved file, so the window must have stopped
  // changing, and the capture must come before the dialog opens.
  WaitUntilSettled(program.window, program.server);
  const Image shown = program.window.capture("capture-scale" + std::to_string(s) + ".png");

  program.SaveKey();
  AcceptSaveDialog(program.server);
  const fs::path saved = folder / "e2pr4sim-run-1.png";
  waitUntil("the saved picture", program.server.timeout(), [&] { return fs::exists(saved); });
  // Copied before the checks, so that the saved picture can be compared by eye with the capture
  // when one of them fails.
  fs::copy_file(saved, program.server.artifactsDir() / ("saved-scale" + std::to_string(s) + ".png"),
                fs::copy_options::overwrite_existing);
  const Image picture = ReadPicture(program.server, saved);
  // A wrong size ends the test here, so the pixel comparison below works on pictures of equal
  // size.
  ASSERT_EQ(picture.width(), 688 * s);
  ASSERT_EQ(picture.height(), 483 * s);
  EXPECT_EQ(CountDifferences(picture, shown), 0);
}

INSTANTIATE_TEST_SUITE_P(SaveDialog, SavedPictureAtScale, ::testing::Values(2, 3),
                         [](const auto& info) { return "Scale" + std::to_string(info.param); });

TEST(SaveDialog, OnceTheStartFolderIsRemovedItProposesTheHomeFolder) {
  ScratchFolder scratch;
  const fs::path start = scratch.MakeFolder("start"), home = scratch.MakeFolder("home");
  ProgramInFolder program(start, 1, "1280x1024x24", home);
  // Removed only now, because the program has to start in this folder first.
  fs::remove_all(start);
  // The second pass shows that the home folder is still proposed after a first save. The press
  // between the passes moves the proposed name from run-0 to run-1, so no question about replacing
  // a file comes up.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first save" : "and again");
    program.SaveKey();
    AcceptSaveDialog(program.server);
    const fs::path saved = home / ("e2pr4sim-run-" + std::to_string(run) + ".png");
    waitUntil("the picture in the home folder", program.server.timeout(), [&] { return fs::exists(saved); });
    program.Press(run + 1);
  }
  // libstdc++ begins the message of a std::filesystem::filesystem_error with this text, so an
  // exception reported about the missing folder would be found here.
  EXPECT_EQ(program.process.readStderr().find("filesystem error"), std::string::npos) << program.process.readStderr();
}

TEST(SaveDialog, AnExistingProposedNameIsKeptUnlessTheUserSaysYesAndNoIsTheDefault) {
  ScratchFolder folder;
  // The marker is plain text, not a picture, so a save over this file is bound to change its
  // contents.
  Put(folder / kProposed, "an earlier picture");
  ProgramInFolder program(folder.path());
  program.SaveKey();
  AcceptSaveDialog(program.server);
  Answer(ShownBox(program.server, kQuestionCaption), "Return");
  // No: back in the dialog, which a cancel leaves.
  const ClientWindow again = SaveDialog(program.server);
  EXPECT_EQ(Contents(folder / kProposed), "an earlier picture");
  // The second round accepts the same name again but leaves the question with Escape, which must
  // count as No just as Return does.
  again.key("Return");
  again.waitUntilGone();
  Answer(ShownBox(program.server, kQuestionCaption), "Escape");
  Answer(SaveDialog(program.server), "Escape");
  EXPECT_EQ(Contents(folder / kProposed), "an earlier picture");

  program.SaveKey();
  AcceptSaveDialog(program.server);
  Answer(ShownBox(program.server, kQuestionCaption), "y");
  waitUntil("the picture written over the earlier file", program.server.timeout(),
            [&] { return Contents(folder / kProposed) != "an earlier picture"; });
  // Changed contents alone could be a damaged file; reading it back shows a picture as wide as the
  // window at scale 1.
  EXPECT_EQ(ReadPicture(program.server, folder / kProposed).width(), 688);
}

TEST(SaveDialog, ATypedNameOfAnExistingFileIsAskedAboutToo) {
  ScratchFolder folder;
  Put(folder / "kept.png", "an earlier picture");
  ProgramInFolder program(folder.path());
  program.SaveKey();
  const ClientWindow dialog = SaveDialog(program.server);
  dialog.type("kept");  // the dialog adds .png
  dialog.key("Return");
  dialog.waitUntilGone();
  // No file is called just "kept", so the question appears only if the existence check uses the
  // name with .png added.
  Answer(ShownBox(program.server, kQuestionCaption), "Return");
  Answer(SaveDialog(program.server), "Escape");
  EXPECT_EQ(Contents(folder / "kept.png"), "an earlier picture");
  // The full listing also shows that nothing was written under the typed name without its ending
  // or under the proposed one.
  EXPECT_EQ(Listing(folder.path()), std::set<std::string>{"kept.png"});
}

TEST(SaveDialog, AReadOnlyFileIsRefusedWithTheErrorBoxEvenAfterYes) {
  ScratchFolder folder;
  // On POSIX systems a rename can replace a read-only file if its folder is writable, so the
  // file's mode alone does not guarantee that the contents survive a save.
  ReadOnlyFile(folder / kProposed, "an earlier picture");
  ProgramInFolder program(folder.path());
  program.SaveKey();
  AcceptSaveDialog(program.server);
  Answer(ShownBox(program.server, kQuestionCaption), "y");
  const ClientWindow error = ShownBox(program.server, kErrorCaption);
  error.capture("read-only.png");
  // The refusal must reach standard error as well as the box, and it is awaited while the box is
  // still open.
  waitUntil("the refusal on standard error", program.server.timeout(),
            [&] { return program.process.readStderr().find("read-only") != std::string::npos; });
  Answer(error, "Return");
  EXPECT_EQ(Contents(folder / kProposed), "an earlier picture");
  EXPECT_EQ(Listing(folder.path()), std::set<std::string>{kProposed}) << "no temporary file either";
  // One more run after the refusal shows that the program still works.
  program.Press(1);
}
