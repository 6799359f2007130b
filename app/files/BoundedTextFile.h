#pragma once
// Text files read back line by line, with bounds on a line's length and on
// the number of lines that end the read as soon as one is passed: an endless
// input (/dev/zero, a pipe whose writer never stops) is refused at once,
// instead of being held whole in memory.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that could not be read or passed a bound; the message says why, the
// caller names the file.
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TTextBounds {
  std::size_t maxLineLength = SIZE_MAX;  // bytes, without the line end
  std::size_t maxLines = SIZE_MAX;       // ended lines
  // What a file past a bound is not, for the message: "a shard of e2pr4sim ber".
  std::string_view kind = "a text file";
};

class BoundedTextFile {
 public:
  // Opens the file, waiting for a FIFO's writer as any reader does. Throws
  // FileReadError: "cannot read it: <cause>", or "it is a folder".
  BoundedTextFile(const std::filesystem::path& path, const TTextBounds& bounds);
  ~BoundedTextFile();
  BoundedTextFile(const BoundedTextFile&) = delete;
  BoundedTextFile& operator=(const BoundedTextFile&) = delete;

  // The next line without its end, valid until the next call; false at the
  // end of the file. A last line without an end is a line too. Throws
  // FileReadError: "line 3 is longer than 4096 bytes: not KIND", "more than
  // 1000 lines: not KIND", or "cannot read it: <cause>".
  bool NextLine(std::string_view& line);
  // The number of the line NextLine gave last, from 1.
  std::size_t LineNumber() const { return lineNumber_; }
  // Whether the line NextLine gave last had its line end.
  bool LineEnded() const { return lineEnded_; }

 private:
  // Reads more into the buffer; false at the end of the file.
  bool Fill();
  [[noreturn]] void RefuseLongLine() const;

  int fd_ = -1;
  TTextBounds bounds_;
  std::string buffer_;
  std::size_t start_ = 0;  // where the next line begins in buffer_
  std::size_t lineNumber_ = 0;
  bool lineEnded_ = false;
  bool atEnd_ = false;
};

// The whole text of a file, read within the bounds. Throws FileReadError.
std::string ReadBoundedText(const std::filesystem::path& path, const TTextBounds& bounds);
