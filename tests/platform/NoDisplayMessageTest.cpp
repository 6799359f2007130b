// The line the program prints when it cannot open a display.

#include <gtest/gtest.h>

#include <string>

#include "platform/NoDisplayMessage.h"

namespace {

struct NoDisplayCase {
  const char* name;
  const char* display;  // null: DISPLAY not set
  const char* tried;    // how the line names it
};

class NoDisplayMessageTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayMessageTest, NamesTheDisplayAndWhatToInstall) {
  const std::string line = NoDisplayMessage("build/app/e2pr4sim", GetParam().display);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // The line opens with the bare program name, while the suggested command further on keeps the
  // path as given.
  EXPECT_EQ(line.rfind("e2pr4sim: ", 0), 0u) << line;
  EXPECT_NE(line.find(GetParam().tried), std::string::npos) << line;
  EXPECT_NE(line.find("apt-get install xvfb xauth"), std::string::npos) << line;
  EXPECT_NE(line.find("xvfb-run -a build/app/e2pr4sim"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

// In the ControlBytes case the escape and bell bytes must appear as the visible texts \x1b and
// \x07, so a display name cannot send control codes to the terminal.
INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplayMessageTest,
    ::testing::Values(NoDisplayCase{"Unset", nullptr, "DISPLAY is not set"},
                      NoDisplayCase{"Empty", "", "DISPLAY is empty"}, NoDisplayCase{"Local", ":57", "display ':57'"},
                      NoDisplayCase{"Remote", "remote.example:0.1", "display 'remote.example:0.1'"},
                      NoDisplayCase{"ControlBytes", ":0\x1b[2J\a", "display ':0\\x1b[2J\\x07'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
