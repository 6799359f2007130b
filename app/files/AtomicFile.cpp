#include "app/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// The permissions a plainly created file would get under the process's umask.
mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The new file takes the place of the old one: it gets its owner and group
// where the process may set them (the superuser) and its permissions, so that
// replacing a file changes its contents only. A new name gets those of a
// plainly created file.
int TakeOverAttributes(int fd, const std::filesystem::path& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return ::fchmod(fd, CreationMode());
  if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Not allowed: the file stays the process's own, as a plainly written one would.
  }
  return ::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path path) : path_(std::move(path)) {
  std::filesystem::path folder = path_.parent_path();
  if (folder.empty()) folder = ".";
  const std::string pattern = (folder / ".e2pr4sim-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw FileWriteError(DescribeFileError(path_, "write", errno));
  temporary_ = name.data();
  try {
    if (TakeOverAttributes(fd, path_) != 0) {
      const int error = errno;
      ::close(fd);
      throw FileWriteError(DescribeFileError(path_, "write", error));
    }
    file_.emplace(fd, path_);
  } catch (...) {
    Discard();
    throw;
  }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Finish() {
  if (finished_) return;
  try {
    file_->Finish();
  } catch (...) {
    Discard();
    throw;
  }
  finished_ = true;
}

void AtomicFile::Commit() {
  Finish();
  try {
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
      throw FileWriteError(DescribeFileError(path_, "replace", errno));
  } catch (...) {
    Discard();
    throw;
  }
  file_.reset();
  temporary_.clear();
}

void AtomicFile::Discard() {
  file_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}
