#pragma once
// A file that stands under a name and that no one may write. Files are
// replaced by renaming a new one over them, which the old file's own
// permissions do not stop: the programs refuse such a file themselves, as
// writing it in place would be refused.

#include <filesystem>

// True for an existing file without a write bit for anyone, or one this
// process may not write. The mode bits count also for the superuser, whom
// access() lets write anything.
bool IsReadOnlyFile(const std::filesystem::path& path);
