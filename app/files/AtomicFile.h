#pragma once
// A file written under a temporary name in its own folder and renamed over its
// final name only once it is complete: readers see the old file or the whole
// new one, and a failure leaves nothing under the final name. The temporary
// name, ".e2pr4sim-XXXXXX", is as long whatever the final name, so every name
// the file system allows can be written. A file it replaces keeps its
// permissions (and, where the process may set them, its owner and group).
//
// A name that is a symbolic link is written through, as editors do: the
// temporary file goes beside the file the link leads to and replaces it, so
// the link stays and its target gets the new contents. A link whose target
// does not exist yet makes that file, where its folder exists.
//
// The temporary file is locked (flock) for as long as its writer holds it, so
// that one a killed writer left is told from one being written:
// RemoveAbandonedTemporaries removes the former only.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/files/OutputFile.h"

class AtomicFile {
 public:
  // Creates the temporary file beside `path`; throws FileWriteError.
  explicit AtomicFile(std::filesystem::path path);
  // Without a Commit, removes the temporary file.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Buffered; a failure shows at the latest in Commit.
  void Write(const void* data, std::size_t size) { Output().Write(data, size); }
  void Write(const std::string& text) { Output().Write(text); }
  // The open stream, for writers that take one (the PNG encoder).
  std::FILE* Stream() { return Output().Stream(); }
  OutputFile& Output() { return *file_; }

  // Writes everything out to the disk; the file is complete but not yet under
  // its final name. Throws FileWriteError. Splitting it from Commit lets a
  // caller finish several files before any of them replaces its old one.
  void Finish();
  // Finishes the file if not yet done and renames it to its final name;
  // throws FileWriteError.
  void Commit();
  // Commit, and the file's descriptor (open for reading and writing, the
  // caller's to close) for changing it in place under its final name.
  int CommitKeepingOpen();

  // The name the file was asked under (a link stays such a name).
  const std::filesystem::path& Path() const { return path_; }

 private:
  void Discard();
  // Creates and locks the temporary file; its descriptor.
  int CreateLockedTemporary(const std::filesystem::path& folder);
  void ReleaseLock();

  std::filesystem::path path_;
  std::filesystem::path target_;  // path_ with its symbolic links followed: where the file is written
  std::filesystem::path temporary_;
  std::optional<OutputFile> file_;
  bool finished_ = false;
  int lockFd_ = -1;  // holds the temporary file's lock until it is renamed or removed
};

// Where a file written under `path` ends up: `path` itself, or the file its
// chain of symbolic links leads to, whether or not that exists. Throws
// FileWriteError for a chain that loops or cannot be read.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// Removes the temporary files in `folder` whose writer is gone (killed before
// it could remove them); those being written stay. Returns how many went.
int RemoveAbandonedTemporaries(const std::filesystem::path& folder);
