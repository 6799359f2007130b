#pragma once
// A file written under a temporary name in its own folder and renamed over its
// final name only once it is complete: readers see the old file or the whole
// new one, and a failure leaves nothing under the final name.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

// A file that could not be written; the message names the file and the cause.
class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AtomicFile {
 public:
  // Creates the temporary file beside `path`; throws FileWriteError.
  explicit AtomicFile(std::filesystem::path path);
  // Without a Commit, removes the temporary file.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Buffered; a failure shows at the latest in Commit.
  void Write(const void* data, std::size_t size);
  void Write(const std::string& text) { Write(text.data(), text.size()); }
  // The open stream, for writers that take one (the PNG encoder).
  std::FILE* Stream() const { return stream_; }

  // Writes everything out to the disk and renames the file to its final name;
  // throws FileWriteError.
  void Commit();

  const std::filesystem::path& Path() const { return path_; }

 private:
  [[noreturn]] void Fail(const char* what, int error);
  void Discard();

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
};
