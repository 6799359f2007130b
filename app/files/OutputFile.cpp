/*
 * Wraps a descriptor in a buffered stdio stream and turns its failures into FileWriteError. Write
 * and Finish need an open stream; Finish and Fail both close it, so no Write or Finish may come
 * after either.
 */
#include "app/files/OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Large writes: the tables of a long export are hundreds of megabytes.
constexpr std::size_t kStreamBuffer = 1 << 20;

}  // namespace

std::string DescribeFileError(const std::filesystem::path& path, const char* what, int error) {
  return "Cannot " + std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

OutputFile::OutputFile(int fd, std::filesystem::path shownPath) : shownPath_(std::move(shownPath)) {
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    // Saved first, since close may change errno.
    const int error = errno;
    ::close(fd);
    throw FileWriteError(DescribeFileError(shownPath_, "write", error));
  }
  std::setvbuf(stream_, nullptr, _IOFBF, kStreamBuffer);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : shownPath_(std::move(other.shownPath_)), stream_(std::exchange(other.stream_, nullptr)) {}

OutputFile::~OutputFile() { Close(); }

void OutputFile::Write(const void* data, std::size_t size) {
  if (std::fwrite(data, 1, size, stream_) != size) Fail(errno);
}

void OutputFile::Finish() {
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) Fail(errno);
  // fsync covers only what has reached the system, hence the flush before it.
  if (::fsync(::fileno(stream_)) != 0) Fail(errno);
  const int closed = std::fclose(stream_);
  // Cleared before the check: fclose ends the stream even when it fails, and Fail would otherwise
  // close it twice.
  stream_ = nullptr;
  if (closed != 0) Fail(errno);
}

void OutputFile::Fail(int error) {
  Close();
  throw FileWriteError(DescribeFileError(shownPath_, "write", error ? error : EIO));
}

void OutputFile::Close() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
}
