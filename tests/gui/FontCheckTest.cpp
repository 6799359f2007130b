// Started where fontconfig knows no font at all, the program says in one line
// which package to install and ends with exit code 1 before any window shows.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/ExpectedPicture.h"
#include "testkit/harness/GuiTest.h"

using namespace guitest;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(FontCheck, WithoutAnyFontTheProgramNamesThePackageAndExitsWithOne) {
  XServer server{serverOptionsForCurrentTest()};
  const std::filesystem::path config = server.scratchDir() / "no-fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  ChildProcess program = server.launch(E2PR4SIM_PATH, {}, {{"FONTCONFIG_FILE", config.string()}});
  EXPECT_EQ(program.waitForExit(), 1);
  EXPECT_FALSE(server.findWindow(expected::kCaption)) << "no window is shown";
  int naming = 0;
  for (const std::string& line : Lines(program.readStderr()))
    if (line.find("fonts-liberation") != std::string::npos) {
      ++naming;
      EXPECT_EQ(line.rfind("e2pr4sim: ", 0), 0u) << line;
    }
  EXPECT_EQ(naming, 1) << program.readStderr();
}
