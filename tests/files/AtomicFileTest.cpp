/*
 * Checks a writer that replaces a file in one step: the new text gathers in a temporary file, and
 * Commit puts it under the final name. A test fills a ScratchFolder, writes through AtomicFile,
 * then judges the outcome by contents, listing and stat; the listing is what betrays a temporary
 * file left behind. Failures must arrive as FileWriteError, from the constructor when the file
 * cannot be made, or from Write or Commit when space runs out. The umask belongs to the whole
 * process, so tests that change it put it back before checking.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/files/AtomicFile.h"
#include "tests/files/FileSizeLimit.h"
#include "tests/files/ScratchFolder.h"

namespace {

using Names = std::set<std::string>;

TEST(AtomicFile, ReadersSeeTheOldFileUntilCommitThenTheWholeNewOne) {
  ScratchFolder folder;
  Put(folder / "table.csv", "old\n");
  AtomicFile file(folder / "table.csv");
  file.Write("new\n");
  EXPECT_EQ(Contents(folder / "table.csv"), "old\n");
  file.Commit();
  EXPECT_EQ(Contents(folder / "table.csv"), "new\n");
  EXPECT_EQ(Listing(folder.path()), Names{"table.csv"}) << "the temporary name is gone";
}

TEST(AtomicFile, AFileNeverCommittedLeavesNothingAndTheOldFileAlone) {
  ScratchFolder folder;
  Put(folder / "kept.csv", "old\n");
  {
    // Both writers live in this inner block so that their destructors have run before the folder
    // is listed: one had an old file to spare, the other had none.
    AtomicFile replacement(folder / "kept.csv");
    replacement.Write("half");
    AtomicFile fresh(folder / "fresh.csv");
    fresh.Write("half");
  }
  EXPECT_EQ(Listing(folder.path()), Names{"kept.csv"});
  EXPECT_EQ(Contents(folder / "kept.csv"), "old\n");
}

// A temporary name built by adding to the final one would pass the short names and fail the long:
// eight more bytes still fit at 247 (255 in all) but not at 248 (256).
TEST(AtomicFile, EveryNameTheFileSystemAllowsCanBeWritten) {
  // The temporary name must not grow with the final one: 255 bytes is the longest name.
  for (const std::size_t length : {1u, 16u, 247u, 248u, 255u}) {
    ScratchFolder folder;
    const std::string name(length, 'n');
    Put(folder / name, "old\n");
    AtomicFile file(folder / name);
    file.Write("new\n");
    file.Commit();
    EXPECT_EQ(Contents(folder / name), "new\n") << length << " bytes";
    EXPECT_EQ(Listing(folder.path()), Names{name}) << length << " bytes";
  }
}

TEST(AtomicFile, ANewFileGetsThePermissionsOfAPlainlyCreatedOne) {
  ScratchFolder folder;
  // A plainly created file asks for 0666 and the umask takes bits away: 0666 without 027 is 0640.
  // The umask stays changed until after Commit, so it covers whichever step settles the
  // permissions.
  const mode_t previous = ::umask(027);
  AtomicFile file(folder / "picture.png");
  // Nothing was written, and Commit must still produce the file, empty.
  file.Commit();
  ::umask(previous);
  struct stat status {};
  ASSERT_EQ(::stat((folder / "picture.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// Replacing a file changes its contents only, whatever the umask would give a new one.
TEST(AtomicFile, AReplacedFileKeepsItsPermissions) {
  // Under the umask 022 used below a new file would get 0644, which is none of these modes, so one
  // that is not carried over shows. A file of mode 0444 can still be replaced, as a rename needs
  // write permission on the folder, not on the file.
  for (const mode_t mode : {0600u, 0640u, 0664u, 0755u, 0444u}) {
    ScratchFolder folder;
    Put(folder / "table.csv", "old\n");
    ASSERT_EQ(::chmod((folder / "table.csv").c_str(), mode), 0);
    const mode_t previous = ::umask(022);
    AtomicFile file(folder / "table.csv");
    file.Write("new\n");
    file.Commit();
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat((folder / "table.csv").c_str(), &status), 0);
    // The mask 07777 takes in the set-user-ID, set-group-ID and sticky bits too, so one of those
    // added by mistake fails the test as well.
    EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(Contents(folder / "table.csv"), "new\n");
  }
}

// Finish writes the file out but leaves the old one under the name until Commit.
TEST(AtomicFile, FinishLeavesTheOldFileUntilCommit) {
  ScratchFolder folder;
  Put(folder / "plot.png", "old\n");
  AtomicFile file(folder / "plot.png");
  file.Write("new\n");
  file.Finish();
  EXPECT_EQ(Contents(folder / "plot.png"), "old\n");
  EXPECT_EQ(Listing(folder.path()).size(), 2u) << "the finished file waits under its temporary name";
  file.Commit();
  EXPECT_EQ(Contents(folder / "plot.png"), "new\n");
  EXPECT_EQ(Listing(folder.path()), Names{"plot.png"});
}

TEST(AtomicFile, AFolderThatRefusesNewFilesIsReportedWithTheFileName) {
  ScratchFolder folder;
  ReadOnlyFolder readOnly(folder.path());
  ASSERT_TRUE(readOnly.usable()) << "cannot make a folder read-only here";
  try {
    AtomicFile file(readOnly.path() / "runs.csv");
    ADD_FAILURE() << "a file was created in a read-only folder";
  } catch (const FileWriteError& e) {
    EXPECT_NE(std::string(e.what()).find((readOnly.path() / "runs.csv").string()), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Listing(readOnly.path()).empty());
}

TEST(AtomicFile, AFullDiskFailsTheCommitAndLeavesNothing) {
  ScratchFolder folder;
  const std::string block(1 << 16, 'x');
  {
    // One block is 65,536 bytes, so two already pass the limit (131,072 against 100,000).
    // Buffering decides whether a Write or the Commit reports it, so both stand in the statement
    // that must throw.
    FileSizeLimit limit(100'000);
    AtomicFile file(folder / "waveform.csv");
    EXPECT_THROW(
        {
          for (int i = 0; i < 32; ++i) file.Write(block);
          file.Commit();
        },
        FileWriteError);
  }
  EXPECT_TRUE(Listing(folder.path()).empty());
}

// A symbolic link is written through, as editors do: the file it leads to gets
// the new contents (or is made, if its folder exists) and the link stays a
// link. The temporary file goes beside the target, where the rename can reach.
TEST(AtomicFile, ALinkIsWrittenThroughAndStays) {
  struct Case {
    const char* name;
    const char* linkTarget;   // what the link "out.csv" holds
    const char* chainTarget;  // a second link "hop.csv" and what it holds, or none
    const char* written;      // the file that gets the contents, relative to the folder
  };
  const Case cases[] = {
      {"a link to a file beside it", "data.csv", nullptr, "data.csv"},
      {"a link into a sub-folder", "sub/data.csv", nullptr, "sub/data.csv"},
      {"a link to a link", "hop.csv", "sub/data.csv", "sub/data.csv"},
      {"a link to a file yet to be made", "sub/new.csv", nullptr, "sub/new.csv"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "sub");
    Put(folder / "data.csv", "old\n");
    Put(folder / "sub/data.csv", "old\n");
    const bool existed = std::filesystem::exists(folder / c.written);
    if (existed) {
      // 0640 differs from the 0644 a new file gets under umask 022, so the check below can tell
      // kept permissions from fresh ones.
      ASSERT_EQ(::chmod((folder / c.written).c_str(), 0640), 0);
    }
    std::filesystem::create_symlink(c.linkTarget, folder / "out.csv");
    if (c.chainTarget) std::filesystem::create_symlink(c.chainTarget, folder / "hop.csv");
    const mode_t previous = ::umask(022);
    AtomicFile file(folder / "out.csv");
    file.Write("new\n");
    file.Commit();
    ::umask(previous);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "out.csv")) << c.name;
    EXPECT_EQ(std::filesystem::read_symlink(folder / "out.csv"), c.linkTarget) << c.name;
    EXPECT_EQ(Contents(folder / c.written), "new\n") << c.name;
    struct stat status {};
    ASSERT_EQ(::stat((folder / c.written).c_str(), &status), 0) << c.name;
    EXPECT_EQ(status.st_mode & 0777, existed ? 0640u : 0644u) << c.name << ": the target's own permissions";
    for (const char* other : {"data.csv", "sub/data.csv"}) {
      if (other != std::string(c.written)) {
        EXPECT_EQ(Contents(folder / other), "old\n") << c.name << ": " << other;
      }
    }
    for (const auto& inside : {folder.path(), folder / "sub"}) {
      for (const std::string& name : Listing(inside)) {
        EXPECT_FALSE(name.starts_with(".e2pr4sim-")) << c.name << ": " << name << " left";
      }
    }
  }
}

// A link that cannot lead to a file fails before anything is written, naming the link.
TEST(AtomicFile, ALinkThatLeadsNowhereIsRefusedByItsName) {
  // The first link points into a folder that does not exist; the second holds its own name, so
  // following it never ends and the system gives up with ELOOP.
  const std::pair<const char*, const char*> cases[] = {
      {"no-folder/data.csv", "No such file or directory"},
      {"out.csv", "Too many levels of symbolic links"},
  };
  for (const auto& [linkTarget, cause] : cases) {
    ScratchFolder folder;
    std::filesystem::create_symlink(linkTarget, folder / "out.csv");
    try {
      AtomicFile file(folder / "out.csv");
      ADD_FAILURE() << linkTarget << ": a file was created";
    } catch (const FileWriteError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find((folder / "out.csv").string()), std::string::npos) << message;
      EXPECT_NE(message.find(cause), std::string::npos) << message;
    }
    EXPECT_EQ(Listing(folder.path()), Names{"out.csv"}) << linkTarget;
  }
}

}  // namespace
