// The open-file dialog's own rules, answered through its test hook: where it
// starts, how a chosen name becomes the full path, which names its options
// refuse, and the current directory following a confirmed choice.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Dialogs.h"
#include "tests/files/ScratchFolder.h"
#include "tests/ximage_extras/DialogAnswers.h"

namespace {

namespace fs = std::filesystem;

// Confirmed choices can move the current directory, and tests set ForceCurrentDirectory. Both
// belong to the whole process, so the fixture puts them back for the tests that follow.
class OpenDialog : public ::testing::Test {
 protected:
  ~OpenDialog() override {
    // The destructor body runs before the members are destroyed, so the process has left the
    // scratch folder by the time dir goes.
    fs::current_path(startedIn_);
    ForceCurrentDirectory = forced_;
  }

  // Initialised before any test body runs, so these two hold the values from before the test.
  const fs::path startedIn_ = fs::current_path();
  const bool forced_ = ForceCurrentDirectory;
  ScratchFolder dir;
  DialogAnswers answers;
  TOpenDialog dialog{nullptr};
};

TEST_F(OpenDialog, StartsInInitialDirElseTheCurrentDirectoryWhenForcedElseWhereTheLastChoiceWas) {
  const fs::path earlier = dir.MakeFolder("earlier"), current = dir.MakeFolder("current");
  // Keeps the choice from moving the current directory, so the remembered folder and the current
  // directory are set apart from each other.
  dialog.Options |= ofNoChangeDir;
  answers.Choose((earlier / "x.pal").string());
  ASSERT_TRUE(dialog.Execute());
  fs::current_path(current);

  ForceCurrentDirectory = false;
  EXPECT_EQ(dialog.StartDirectory(), earlier.string());
  ForceCurrentDirectory = true;
  EXPECT_EQ(dialog.StartDirectory(), current.string());
  // InitialDir wins even with ForceCurrentDirectory still true. The folder "given" is not created,
  // so the setting is returned without needing to exist.
  dialog.InitialDir = (dir / "given").string();
  EXPECT_EQ(dialog.StartDirectory(), (dir / "given").string());
}

TEST_F(OpenDialog, AFolderRemovedSinceIsPassedOverForTheHomeFolder) {
  const fs::path home = dir.MakeFolder("home"), gone = dir.MakeFolder("gone");
  const char* savedHome = std::getenv("HOME");
  // Copied at once, because setenv may invalidate the text getenv pointed to.
  const std::string previousHome = savedHome ? savedHome : "";
  ::setenv("HOME", home.c_str(), 1);
  answers.Choose((gone / "x.pal").string());
  ASSERT_TRUE(dialog.Execute());  // the current directory follows, into "gone"
  // This one folder is both the last choice's and the current directory, so neither value of
  // ForceCurrentDirectory leaves a usable start.
  fs::remove_all(gone);
  EXPECT_EQ(GetCurrentDir(), "") << "a removed current directory has no name";
  for (const bool forced : {false, true}) {
    ForceCurrentDirectory = forced;
    EXPECT_EQ(dialog.StartDirectory(), home.string()) << "forced " << forced;
    // A relative name is completed from the same fallback folder that StartDirectory gives.
    EXPECT_EQ(dialog.FullPath("x.pal"), (home / "x.pal").string()) << "forced " << forced;
  }
  // The old pointer serves only to tell whether HOME was set; an unset variable must not come back
  // as an empty one.
  if (savedHome) ::setenv("HOME", previousHome.c_str(), 1);
  else ::unsetenv("HOME");
}

TEST_F(OpenDialog, AConfirmedNameBecomesAFullPathAndTheCurrentDirectoryFollowsIt) {
  ForceCurrentDirectory = true;
  fs::current_path(dir.path());
  dir.MakeFolder("sub");
  answers.Choose("sub/../sub/new.pal");  // relative to where the dialog started; need not exist
  ASSERT_TRUE(dialog.Execute());
  // The detour through ".." is gone from the stored name: sub/../sub/new.pal becomes sub/new.pal
  // under the scratch folder.
  EXPECT_EQ(dialog.FileName, (dir / "sub" / "new.pal").string());
  EXPECT_EQ(fs::current_path(), dir / "sub");
}

TEST_F(OpenDialog, NoChangeDirKeepsTheCurrentDirectory) {
  fs::current_path(dir.path());
  dialog.Options |= ofNoChangeDir;
  // The chosen folder exists, so only the option can be what keeps the current directory in place.
  answers.Choose((dir.MakeFolder("elsewhere") / "a.pal").string());
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(fs::current_path(), dir.path());
}

TEST_F(OpenDialog, CancellingKeepsTheProposedName) {
  dialog.FileName = "color1.pal";
  // The answers are used in order: the first Execute meets the cancel, the second the empty name.
  answers.Cancel();
  answers.Choose("");
  EXPECT_FALSE(dialog.Execute());
  EXPECT_FALSE(dialog.Execute()) << "an empty name is no choice";
  EXPECT_EQ(dialog.FileName, "color1.pal");
}

TEST_F(OpenDialog, OptionsDecideWhichNamesAreRefused) {
  const fs::path existing = dir.WriteFile("there.pal", {1});
  const fs::path missingFile = dir / "absent.pal";
  const fs::path inMissingFolder = dir / "no-such-folder" / "a.pal";
  struct Case {
    TOpenOptions options;
    fs::path name;
    bool accepted;
  };
  // ofPathMustExist looks at the folder alone: absent.pal passes because the scratch folder
  // exists, while a.pal in no-such-folder does not. ofFileMustExist asks for the file itself, and
  // without either option both missing names pass.
  const Case cases[] = {
      {ofHideReadOnly | ofEnableSizing, missingFile, true},
      {ofHideReadOnly | ofEnableSizing, inMissingFolder, true},
      {ofFileMustExist, existing, true},
      {ofFileMustExist, missingFile, false},
      {ofPathMustExist, missingFile, true},
      {ofPathMustExist, inMissingFolder, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "options " << c.options << ", " << c.name);
    // A new dialog for each case, so that no name or option carries over from the one before.
    TOpenDialog fresh(nullptr);
    fresh.Options = c.options | ofNoChangeDir;
    fresh.FileName = "proposed.pal";
    // Refusal gives an empty text for an acceptable name, and Execute must come to the same
    // verdict below.
    EXPECT_EQ(fresh.Refusal(c.name.string()).empty(), c.accepted);
    answers.Choose(c.name.string());
    EXPECT_EQ(fresh.Execute(), c.accepted);
    // A refused name must leave the proposed one untouched.
    EXPECT_EQ(fresh.FileName, c.accepted ? c.name.string() : "proposed.pal");
  }
}

TEST_F(OpenDialog, ASaveDialogAddsItsDefaultExtensionOnlyToANameWithoutOne) {
  fs::current_path(dir.path());
  TSaveDialog save(nullptr);
  // The relative names below are completed from this folder.
  save.InitialDir = dir.path().string();
  save.DefaultExt = "png";
  save.Options |= ofNoChangeDir;
  struct Case {
    const char* chosen;
    const char* saved;
  };
  // Only the last part of the path counts: the dot in folder.d is no extension, so picture still
  // gains .png, while the .1 of run.1 is one and stays. An extension already there keeps its case.
  for (const Case& c : {Case{"picture", "picture.png"}, Case{"picture.PNG", "picture.PNG"}, Case{"run.1", "run.1"},
                        Case{"folder.d/picture", "folder.d/picture.png"}}) {
    answers.Choose(c.chosen);
    ASSERT_TRUE(save.Execute()) << c.chosen;
    EXPECT_EQ(save.FileName, (dir / c.saved).string()) << c.chosen;
  }
  EXPECT_EQ(save.ChosenPath("picture"), (dir / "picture.png").string()) << "as the chooser confirms a typed name";
  EXPECT_EQ(save.DefaultTitle(), "Save As");
  EXPECT_EQ(dialog.DefaultTitle(), "Open");
}

}  // namespace
