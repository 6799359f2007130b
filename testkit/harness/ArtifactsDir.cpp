#include "testkit/harness/ArtifactsDir.h"

#include "testkit/harness/HarnessError.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace guitest {
namespace fs = std::filesystem;

namespace {

constexpr int kMostRunsPerFolder = 1000;

// Folders claimed by this process so far, released or not: a second server of the same test (a
// restart) must not overwrite the first one's logs.
std::mutex claimedMutex;
std::set<fs::path> claimedByThisProcess;

std::string systemError(const std::string& what, const fs::path& dir) {
    return what + " " + dir.string() + ": " + std::strerror(errno);
}

}  // namespace

ArtifactsDir::ArtifactsDir(const fs::path& wanted) {
    const fs::path base = fs::absolute(wanted).lexically_normal();
    for (int run = 1; run <= kMostRunsPerFolder; ++run) {
        const fs::path candidate = run == 1 ? base : base / ("run-" + std::to_string(run));
        if (tryClaim(candidate)) return;
    }
    throw HarnessError("no free artifacts folder below " + base.string() + " after " +
                       std::to_string(kMostRunsPerFolder) + " tries");
}

bool ArtifactsDir::tryClaim(const fs::path& dir) {
    std::lock_guard lock(claimedMutex);
    if (claimedByThisProcess.contains(dir)) return false;
    fs::create_directories(dir);
    UniqueFd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) throw HarnessError(systemError("cannot open", dir));
    // Another process's server holds it: a test run in parallel that chose the same folder.
    if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return false;
        throw HarnessError(systemError("cannot lock", dir));
    }
    claimedByThisProcess.insert(dir);
    path_ = dir;
    lock_ = std::move(folder);
    return true;
}

}  // namespace guitest
