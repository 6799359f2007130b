#pragma once
// The folder where one XServer keeps its logs and screenshots. No two servers ever write into the same
// one: a folder held by a live server (of this process or another) or used earlier by this process is
// passed over for the next free subfolder run-2, run-3, ... below it. A folder left by an earlier
// process is reused, its files overwritten.
#include "testkit/harness/UniqueFd.h"

#include <filesystem>

namespace guitest {

class ArtifactsDir {
public:
    // Creates and claims `wanted` or its first free run-N subfolder; throws HarnessError if it cannot.
    explicit ArtifactsDir(const std::filesystem::path& wanted);

    const std::filesystem::path& path() const { return path_; }

private:
    bool tryClaim(const std::filesystem::path& dir);

    std::filesystem::path path_;
    UniqueFd lock_;  // an exclusive flock on the folder, held as long as this object lives
};

}  // namespace guitest
