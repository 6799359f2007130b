/*
 * Reads a file in blocks of up to 64 KiB and hands out its lines as views into one buffer.
 * NextLine searches from start_ for a line end and calls Fill while there is none; Fill drops the
 * lines already given out, which is why a view does not survive the next call. ReadBoundedText
 * joins the lines again.
 */
#include "app/files/BoundedTextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kReadSize = 1 << 16;

[[noreturn]] void FailToRead(int error) { throw FileReadError(std::string("cannot read it: ") + std::strerror(error)); }

}  // namespace

BoundedTextFile::BoundedTextFile(const std::filesystem::path& path, const TTextBounds& bounds) : bounds_(bounds) {
  do fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) FailToRead(errno);
  struct stat status {};
  // Opening a folder read-only succeeds, so it is caught here; the descriptor is closed by hand
  // because a throwing constructor does not run its own destructor.
  if (::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd_);
    throw FileReadError("cannot read it: it is a folder");
  }
}

BoundedTextFile::~BoundedTextFile() { ::close(fd_); }

bool BoundedTextFile::Fill() {
  if (start_ > 0) {  // the lines given out go; the one being read moves to the front
    buffer_.erase(0, start_);
    start_ = 0;
  }
  const std::size_t had = buffer_.size();
  buffer_.resize(had + kReadSize);
  ssize_t got;
  do got = ::read(fd_, buffer_.data() + had, kReadSize);
  while (got < 0 && errno == EINTR);
  if (got < 0) FailToRead(errno);
  buffer_.resize(had + static_cast<std::size_t>(got));
  return got > 0;
}

bool BoundedTextFile::NextLine(std::string_view& line) {
  std::size_t scanFrom = start_;
  std::size_t end;
  while ((end = buffer_.find('\n', scanFrom)) == std::string::npos) {
    if (buffer_.size() - start_ > bounds_.maxLineLength) RefuseLongLine();  // without reading on
    if (atEnd_) break;
    // Kept relative to start_, which Fill moves to 0: with start_ at 100 and 150 bytes held, the
    // search resumes at 50 and skips what was already searched.
    const std::size_t scanned = buffer_.size() - start_;
    atEnd_ = !Fill();
    scanFrom = start_ + scanned;
  }
  if (end == std::string::npos) {
    if (start_ == buffer_.size()) return false;
    end = buffer_.size();
  }
  if (end - start_ > bounds_.maxLineLength) RefuseLongLine();
  line = std::string_view(buffer_).substr(start_, end - start_);
  lineEnded_ = end < buffer_.size();
  start_ = lineEnded_ ? end + 1 : end;
  ++lineNumber_;
  if (lineEnded_ && lineNumber_ > bounds_.maxLines)
    throw FileReadError("more than " + std::to_string(bounds_.maxLines) + " lines: not " + std::string(bounds_.kind));
  return true;
}

void BoundedTextFile::RefuseLongLine() const {
  throw FileReadError("line " + std::to_string(lineNumber_ + 1) + " is longer than " +
                      std::to_string(bounds_.maxLineLength) + " bytes: not " + std::string(bounds_.kind));
}

std::string ReadBoundedText(const std::filesystem::path& path, const TTextBounds& bounds) {
  BoundedTextFile file(path, bounds);
  std::string text;
  std::string_view line;
  while (file.NextLine(line)) {
    text.append(line);
    // A file without a final line end is returned without one.
    if (file.LineEnded()) text.push_back('\n');
  }
  return text;
}
