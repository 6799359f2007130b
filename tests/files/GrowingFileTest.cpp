// A table that grows in place, and the lock that keeps a second writer from its name.

#include <gtest/gtest.h>

#include "app/files/AtomicFile.h"
#include "app/files/GrowingFile.h"
#include "app/files/WriterLock.h"
#include "tests/files/FileSizeLimit.h"
#include "tests/files/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// A committed table "head\nTAIL 0\n", grown from there.
GrowingFile CommittedTable(const fs::path& path) {
  // The text goes in by way of AtomicFile, and the file left open by the commit is what
  // GrowingFile carries on with.
  AtomicFile whole(path);
  whole.Write("head\nTAIL 0\n");
  // 12 is the length of the text above: 5 bytes of head and 7 of tail, so the first Grow starts
  // writing at byte 5.
  return GrowingFile(whole.CommitKeepingOpen(), path, 12, "TAIL 0\n");
}

TEST(GrowingFile, EachStepWritesItsLinesOverTheTailAndANewTailAfterThem) {
  ScratchFolder folder;
  GrowingFile table = CommittedTable(folder / "t.csv");
  table.Grow("row 1\n", "TAIL 1\n");
  EXPECT_EQ(Contents(folder / "t.csv"), "head\nrow 1\nTAIL 1\n");
  // The old tail starts at byte 11 of 18. 12 bytes of rows and 3 of tail go there, which makes 26.
  table.Grow("row 2\nrow 3\n", "T3\n");
  EXPECT_EQ(Contents(folder / "t.csv"), "head\nrow 1\nrow 2\nrow 3\nT3\n") << "a shorter tail leaves nothing after it";
  EXPECT_EQ(Listing(folder.path()), Names{"t.csv"});
}

TEST(GrowingFile, AStepThatFindsTheDiskFullLeavesTheFileAsTheStepBefore) {
  ScratchFolder folder;
  GrowingFile table = CommittedTable(folder / "t.csv");
  table.Grow("row 1\n", "TAIL 1\n");
  {
    // The file holds 18 bytes and the step needs 11 + 28 + 7 = 46. A limit of 24 leaves room for
    // part of the write, so the old tail can be overwritten before the failure and has to be put
    // back.
    FileSizeLimit full(24);
    EXPECT_THROW(table.Grow("a row too long for the disk\n", "TAIL 2\n"), FileWriteError);
  }
  EXPECT_EQ(Contents(folder / "t.csv"), "head\nrow 1\nTAIL 1\n");
  // The same object goes on once the limit is lifted, so a failed step must also leave its idea of
  // where the tail starts unchanged.
  table.Grow("row 2\n", "TAIL 2\n");
  EXPECT_EQ(Contents(folder / "t.csv"), "head\nrow 1\nrow 2\nTAIL 2\n");
}

TEST(WriterLock, ASecondWriterOfANameIsRefusedUntilTheFirstLetsGo) {
  ScratchFolder folder;
  // The link dangles, as t.csv is never created here: the lock has to follow a link to a name that
  // does not exist yet.
  fs::create_symlink("t.csv", folder / "link.csv");
  {
    WriterLock first(folder / "t.csv");
    ASSERT_TRUE(first.Take());
    // This temporary is destroyed at the end of the statement. A refused lock must not remove the
    // holder's lock file then, or the next line would succeed.
    EXPECT_FALSE(WriterLock(folder / "t.csv").Take());
    EXPECT_FALSE(WriterLock(folder / "link.csv").Take()) << "a link is locked where it leads";
    EXPECT_TRUE(WriterLock(folder / "other.csv").Take());
  }
  EXPECT_EQ(Listing(folder.path()), Names{"link.csv"}) << "the lock files go with their holders";
  WriterLock again(folder / "t.csv");
  EXPECT_TRUE(again.Take());
}

TEST(WriterLock, ALockFileAKilledHolderLeftIsTakenOver) {
  ScratchFolder folder;
  // A lock file that exists but has no living holder must not count as taken.
  Put(WriterLock::LockFileOf(folder / "t.csv"), "");
  {
    WriterLock next(folder / "t.csv");
    EXPECT_TRUE(next.Take());
  }
  EXPECT_EQ(Listing(folder.path()), Names{});
}

TEST(WriterLock, EveryNameTheFileSystemAllowsHasALock) {
  ScratchFolder folder;
  // 255 bytes is the usual Linux limit for one name, so a lock file named by adding to it would
  // not fit.
  WriterLock longest(folder / std::string(255, 'n'));
  EXPECT_TRUE(longest.Take());
}

}  // namespace
