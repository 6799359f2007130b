/*
 * Runs one command to its end and turns a failed run into an exception. The child writes its two
 * streams to files in the scratch directory, the wait for its exit is bounded, and the text is
 * read back once it has ended.
 */
#include "testkit/harness/Tool.h"

#include "testkit/harness/ChildProcess.h"
#include "testkit/harness/HarnessError.h"

namespace guitest {

namespace {

std::string commandLine(const std::vector<std::string>& argv) {
    std::string line;
    for (const auto& arg : argv) line += (line.empty() ? "" : " ") + arg;
    return line;
}

}  // namespace

ToolResult runTool(const std::vector<std::string>& argv, const std::string& display,
                   const std::filesystem::path& scratchDir, Millis timeout) {
    LaunchOptions launch;
    // at() throws std::out_of_range for an empty argv, before the next line could step past its
    // end.
    launch.program = argv.at(0);
    launch.args.assign(argv.begin() + 1, argv.end());
    launch.env = {{"DISPLAY", display}};
    // The names are fixed, so runs that share a scratchDir share these files too.
    launch.stdoutPath = scratchDir / "tool.stdout";
    launch.stderrPath = scratchDir / "tool.stderr";
    ChildProcess tool = ChildProcess::start(launch);
    ToolResult result;
    try {
        result.exitCode = tool.waitForExit(timeout);
    } catch (const HarnessError&) {
        tool.terminate(Millis{500});
        throw HarnessError("'" + commandLine(argv) + "' did not finish within " + std::to_string(timeout.count()) +
                           " ms");
    }
    result.out = tool.readStdout();
    result.err = tool.readStderr();
    if (result.exitCode != 0) {
        throw HarnessError("'" + commandLine(argv) + "' failed with exit code " + std::to_string(result.exitCode) +
                           ": " + result.err);
    }
    return result;
}

}  // namespace guitest
