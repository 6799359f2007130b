// An export's error repeats the folder it was given: its control bytes come
// back escaped, so the error stays one line and sends no terminal codes.

#include <gtest/gtest.h>

#include <sstream>

#include "app/commands/cli/ExportCommand.h"

namespace {

TEST(ExportErrorLine, ShowsControlBytesOfTheFolderEscaped) {
  std::ostringstream err;
  const ExportRequest request{.folder = "/proc/no\nsuch\x1b[31m/dir", .runs = 1, .pictures = false, .detection = {}};
  EXPECT_EQ(RunExport(request, err, false), 1);
  const std::string line = err.str();
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
  EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  EXPECT_NE(line.find("no\\nsuch\\x1b[31m"), std::string::npos) << line;
}

TEST(ExportErrorLine, RunCountErrorShowsTheTextEscaped) {
  EXPECT_EQ(RunCountError("1\n2"), "--runs needs a number from 1 to 1000000, not '1\\n2'");
}

}  // namespace
