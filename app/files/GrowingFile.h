#pragma once
// A file under its final name that grows in place, for a table whose rows
// arrive one by one: each step writes the new lines over the file's last line
// (its tail, such as "# cut short after N of M points") and a new tail after
// them, in one write flushed to the disk, so that the cost of a step does not
// grow with the file. A step that fails puts the old tail back and leaves the
// file as the step before left it.

#include <cstddef>
#include <filesystem>
#include <string>

class GrowingFile {
 public:
  // Takes over `fd`, open for writing, whose contents end with `tail`; errors name `shownPath`.
  GrowingFile(int fd, std::filesystem::path shownPath, std::size_t size, std::string tail);
  ~GrowingFile();
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;

  // Writes `lines` where the tail stood and `tail` after them. Throws FileWriteError.
  void Grow(const std::string& lines, std::string tail);

 private:
  void WriteAt(const std::string& text, std::size_t offset) const;

  int fd_;
  std::filesystem::path shownPath_;
  std::size_t tailOffset_;
  std::string tail_;
};
