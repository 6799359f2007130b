#pragma once
// A file that `ber` writes, named on its command line. A regular file (or a
// new one) is written under a temporary name and renamed into place once
// complete (AtomicFile), so that a failure leaves no partial file; a file it
// replaces keeps its permissions, and a read-only one is refused, as the
// window's Ctrl+S refuses it. A symbolic link is written through: the file it
// leads to gets the contents, and the link stays. A device or a pipe already standing under the
// name (/dev/stdout, /dev/null, a FIFO) is written straight: renaming over it
// would replace it with a plain file.

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/files/AtomicFile.h"

class BerOutputFile {
 public:
  // Throws FileWriteError when the file cannot be opened, the name is a
  // folder or a read-only file.
  explicit BerOutputFile(const std::filesystem::path& path);

  void Write(const void* data, std::size_t size);
  void Write(const std::string& text) { Write(text.data(), text.size()); }
  // Writes everything out, the file not yet under its name. Throws FileWriteError.
  void Finish();
  // Finishes the file if not yet done and puts it under its name. Throws FileWriteError.
  void Commit();

  // Whether the two names lead to one file, however they are written (a
  // symbolic link to a folder, a hard link, "./"): the same existing file, or
  // the same name in the same folder.
  bool IsSameFileAs(const BerOutputFile& other) const;

  const std::filesystem::path& Path() const { return path_; }
  // A regular file (or a new one), written under a temporary name; else a device or a pipe.
  bool IsReplacedWhole() const { return atomic_.has_value(); }

 private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;   // of the file, or of its folder while it does not exist
    std::string name;  // empty for an existing file
    bool operator==(const Identity&) const = default;
  };
  static Identity IdentityOf(const std::filesystem::path& path);

  std::filesystem::path path_;
  Identity identity_;
  std::optional<AtomicFile> atomic_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_{nullptr, &std::fclose};
};

// The outputs of one command together: every one finished before any is put
// under its name, so that a file that cannot be written (a full disk) leaves
// every name as it was. Null entries are skipped. Throws FileWriteError.
void CommitTogether(std::initializer_list<BerOutputFile*> files);
