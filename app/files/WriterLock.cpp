#include "app/files/WriterLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/files/AtomicFile.h"

namespace {

// FNV-1a: the same name gives the same lock file in every build of the program.
std::uint64_t NameHash(const std::string& name) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const unsigned char c : name) hash = (hash ^ c) * 0x100000001b3u;
  return hash;
}

bool StillNamed(int fd, const std::filesystem::path& name) {
  struct stat held {
  }, named{};
  return ::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// As many tries as a lock file may be removed under the hands of a run that opens it.
constexpr int kLockAttempts = 100;

}  // namespace

std::filesystem::path WriterLock::LockFileOf(const std::filesystem::path& path) {
  const std::filesystem::path target = WriteTarget(path);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(target.filename().string())));
  return target.parent_path() / (".e2pr4sim-lock-" + std::string(hash));
}

WriterLock::WriterLock(const std::filesystem::path& path) : path_(path), lockFile_(LockFileOf(path)) {}

bool WriterLock::Take() {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    const int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw FileWriteError(DescribeFileError(path_, "write", errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      return error != EWOULDBLOCK;  // else a file system without such locks: nothing to hold
    }
    // The holder before removes the lock file as it lets go: the lock must be on the file still under the name.
    if (StillNamed(fd, lockFile_)) {
      fd_ = fd;
      return true;
    }
    ::close(fd);
  }
  throw FileWriteError(DescribeFileError(path_, "write", EEXIST));
}

WriterLock::~WriterLock() {
  if (fd_ < 0) return;
  ::unlink(lockFile_.c_str());
  ::close(fd_);
}
