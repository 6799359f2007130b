// The shared memory behind the shown plot: none while the first frame is only
// shown, one segment once a run changes the plot, marked for removal as soon as
// the program and the server both hold it, and gone when the program ends, by a
// normal close or by losing its X connection.

#include <sys/types.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/ExpectedPicture.h"
#include "testkit/ScaledPicture.h"
#include "testkit/harness/GuiTest.h"

namespace {

using namespace guitest;

struct Segment {
  unsigned mode;
  unsigned long size;
};

// The System V shared memory segments the process created, from /proc/sysvipc/shm.
std::vector<Segment> SegmentsCreatedBy(pid_t pid) {
  std::ifstream table("/proc/sysvipc/shm");
  std::string line;
  std::getline(table, line);  // the header
  std::vector<Segment> segments;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    long key, id, creator;
    unsigned mode;
    unsigned long size;
    fields >> key >> id >> std::oct >> mode >> std::dec >> size >> creator;
    if (fields && creator == pid) segments.push_back({mode, size});
  }
  return segments;
}

constexpr unsigned kMarkedForRemoval = 01000;  // SHM_DEST

enum class Ending { Closed, ConnectionKilled };

class SharedImageLifetime : public ::testing::TestWithParam<Ending> {};

TEST_P(SharedImageLifetime, SegmentIsMarkedForRemovalAndGoneWithTheProgram) {
  XServer::Options options = serverOptionsForCurrentTest();
  options.screen = "1600x1200x24";
  options.resources = "Xft.dpi: 192";
  XServer server(options);
  ChildProcess program = server.launch(E2PR4SIM_PATH);
  ClientWindow window = server.waitForWindow(expected::kCaption);
  scaled::WaitForFirstFrame(window, 2);
  scaled::WaitForPlot(window, expected::Plot(0), 2, server.timeout());
  EXPECT_TRUE(SegmentsCreatedBy(program.pid()).empty()) << "the first frame goes without shared memory";

  // The first run makes the segment; the next one reuses it.
  for (int run = 1; run <= 2; ++run) {
    scaled::ClickButton(window, 2);
    scaled::WaitForPlot(window, expected::Plot(run), 2, server.timeout());
  }
  const std::vector<Segment> segments = SegmentsCreatedBy(program.pid());
  ASSERT_EQ(segments.size(), 1u) << "one image in shared memory";
  EXPECT_GE(segments[0].size, 1200ul * 800 * 4) << "the plot at scale 2, 32 bits a pixel";
  EXPECT_TRUE(segments[0].mode & kMarkedForRemoval)
      << "marked for removal while in use, mode " << std::oct << segments[0].mode;

  if (GetParam() == Ending::Closed) {
    window.close();
    EXPECT_EQ(program.waitForExit(), 0);
  } else {
    server.runTool({"xkill", "-id", window.idText()});
    EXPECT_NE(program.waitForExit(), 0) << "the program ends when its connection is lost";
  }
  waitUntil("the program's shared memory to be released", server.timeout(),
            [&] { return SegmentsCreatedBy(program.pid()).empty(); });
}

INSTANTIATE_TEST_SUITE_P(Endings, SharedImageLifetime, ::testing::Values(Ending::Closed, Ending::ConnectionKilled),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return info.param == Ending::Closed ? std::string("Closed")
                                                               : std::string("ConnectionKilled");
                         });

}  // namespace
