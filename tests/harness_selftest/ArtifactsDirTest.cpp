// Artifacts folders: a server never writes into a folder another server holds or this process used.
#include <cstdlib>
#include <string>

#include "testkit/harness/ArtifactsDir.h"
#include "testkit/harness/GuiTest.h"

namespace guitest {
namespace {

namespace fs = std::filesystem;

// Each case works in a folder of its own that no ArtifactsDir of this process has seen, however
// often it is repeated, and removed afterwards.
class ArtifactsDirTest : public ::testing::Test {
 protected:
  ArtifactsDirTest() {
    std::string pattern = (fs::temp_directory_path() / "artifacts-dir-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw HarnessError("mkdtemp " + pattern);
    scratch = pattern;
  }
  ~ArtifactsDirTest() override {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  }

  fs::path scratch;
};

TEST_F(ArtifactsDirTest, ASecondServerOfThisProcessGetsTheNextRunFolderEvenAfterTheFirstIsGone) {
  const fs::path base = scratch / "claimed";
  {
    const ArtifactsDir first(base);
    const ArtifactsDir second(base);
    EXPECT_EQ(first.path(), base);
    EXPECT_EQ(second.path(), base / "run-2");
    EXPECT_TRUE(fs::is_directory(second.path()));
  }
  const ArtifactsDir restarted(base);
  EXPECT_EQ(restarted.path(), base / "run-3");
}

TEST_F(ArtifactsDirTest, AFolderAnotherProcessHoldsIsPassedOver) {
  const fs::path base = scratch / "held";
  fs::create_directories(base);
  LaunchOptions launch;
  launch.program = "sh";
  // The lock stays with the open folder, which exec hands on to sleep: the process we own.
  launch.args = {"-c", "exec 9<\"$0\"; flock -x 9; echo locked; exec sleep 30", base.string()};
  launch.stdoutPath = scratch / "holder.stdout";
  ChildProcess holder = ChildProcess::start(launch);
  waitUntil("the other process to lock " + base.string(), defaultTimeout(),
            [&] { return holder.readStdout() == "locked\n"; });
  const ArtifactsDir mine(base);
  EXPECT_EQ(mine.path(), base / "run-2");
}

}  // namespace
}  // namespace guitest
