#pragma once
// A file that `ber` writes, named on its command line. A regular file (or a
// new one) is written under a temporary name and renamed into place once
// complete (AtomicFile), so that a failure leaves no partial file. A device or
// a pipe already standing under the name (/dev/stdout, /dev/null, a FIFO) is
// written straight: renaming over it would replace it with a plain file.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/files/AtomicFile.h"

class BerOutputFile {
 public:
  // Throws FileWriteError when the file cannot be opened, or the name is a folder.
  explicit BerOutputFile(const std::filesystem::path& path);

  void Write(const void* data, std::size_t size);
  void Write(const std::string& text) { Write(text.data(), text.size()); }
  // Throws FileWriteError.
  void Commit();

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<AtomicFile> atomic_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_{nullptr, &std::fclose};
};
