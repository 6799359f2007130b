#pragma once
// One writer at a time for a file name: a run that will write a file holds a
// lock (flock) on a lock file beside it (".e2pr4sim-lock-" and a hash of the
// file's name, as long whatever the name), and a second run into the same
// name is refused while the first holds it. The lock file is removed when its
// holder lets go; the system drops the lock of a holder that is killed, and
// the next holder takes over the lock file it left.
//
// A name that is a symbolic link is locked where the link leads, as it is
// written there (WriteTarget in app/files/AtomicFile.h).

#include <filesystem>

class WriterLock {
 public:
  // The lock of the file that would be written under `path`, not yet taken.
  explicit WriterLock(const std::filesystem::path& path);
  ~WriterLock();
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  // Takes the lock, held until the end of this object; false when another
  // run holds it. Throws FileWriteError when the lock file cannot be made.
  bool Take();

  // The lock file of a file that would be written under `path`.
  static std::filesystem::path LockFileOf(const std::filesystem::path& path);

 private:
  std::filesystem::path path_, lockFile_;
  int fd_ = -1;
};
