/*
 * Overwrites the file's tail in place with new lines and a new tail, and tracks where that tail
 * begins. Grow changes tailOffset_ and tail_ only after the flush, so the recovery path still has
 * the old values.
 */
#include "app/files/GrowingFile.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "app/files/OutputFile.h"

// A size of 1000 with a tail of 40 bytes gives offset 960; size must not be below the tail's
// length.
GrowingFile::GrowingFile(int fd, std::filesystem::path shownPath, std::size_t size, std::string tail)
    : fd_(fd), shownPath_(std::move(shownPath)), tailOffset_(size - tail.size()), tail_(std::move(tail)) {}

GrowingFile::~GrowingFile() { ::close(fd_); }

void GrowingFile::WriteAt(const std::string& text, std::size_t offset) const {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t written = ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(offset + done));
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so EIO is reported for it.
    if (written <= 0) throw FileWriteError(DescribeFileError(shownPath_, "write", written < 0 ? errno : EIO));
    done += static_cast<std::size_t>(written);
  }
}

void GrowingFile::Grow(const std::string& lines, std::string tail) {
  try {
    WriteAt(lines + tail, tailOffset_);
    if (::fdatasync(fd_) != 0) throw FileWriteError(DescribeFileError(shownPath_, "write", errno));
  } catch (const FileWriteError&) {
    // Back to the file as it was: a full disk leaves the rows before and their tail.
    if (::ftruncate(fd_, static_cast<off_t>(tailOffset_ + tail_.size())) == 0) {
      try {
        WriteAt(tail_, tailOffset_);
      } catch (const FileWriteError&) {
        // The first error is the one to tell.
      }
    }
    throw;
  }
  tailOffset_ += lines.size();
  tail_ = std::move(tail);
}
