#pragma once
// Runs a command-line tool (xdotool, xwd, ImageMagick's convert) to completion on a given display,
// with a bounded wait; its output is returned, a failure is thrown with the tool's own message.
#include "testkit/harness/Wait.h"

#include <filesystem>
#include <string>
#include <vector>

namespace guitest {

struct ToolResult {
    int exitCode = 0;
    std::string out;
    std::string err;
};

// argv[0] is the tool. `scratchDir` holds the captured output files. Throws HarnessError when the tool
// cannot start, exits non-zero, or outlives `timeout` (it is then killed).
ToolResult runTool(const std::vector<std::string>& argv, const std::string& display,
                   const std::filesystem::path& scratchDir, Millis timeout);

// ImageMagick's convert by full path: the first `convert` on PATH may be another program.
inline constexpr const char* kImageMagickConvert = "/usr/bin/convert";

}  // namespace guitest
