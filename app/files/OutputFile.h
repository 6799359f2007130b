#pragma once
// A new file written through a large buffer and flushed to the disk by Finish.
// Errors name the file by the path its user knows it under, which need not be
// where it is being written (a temporary name, a staging folder).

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

// "Cannot write /dir/runs.csv: No space left on device"
std::string DescribeFileError(const std::filesystem::path& path, const char* what, int error);

class OutputFile {
 public:
  // Takes over `fd`, a file open for writing; throws FileWriteError.
  OutputFile(int fd, std::filesystem::path shownPath);
  // Without a Finish, closes the file as it stands.
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Buffered; a failure shows at the latest in Finish.
  void Write(const void* data, std::size_t size);
  void Write(const std::string& text) { Write(text.data(), text.size()); }
  // The open stream, for writers that take one (the PNG encoder).
  std::FILE* Stream() const { return stream_; }

  // Writes everything out to the disk and closes the file; throws FileWriteError.
  void Finish();

  const std::filesystem::path& ShownPath() const { return shownPath_; }

 private:
  [[noreturn]] void Fail(int error);
  void Close();

  std::filesystem::path shownPath_;
  std::FILE* stream_ = nullptr;
};
