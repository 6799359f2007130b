#include "app/files/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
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

constexpr std::string_view kTemporaryPrefix = ".e2pr4sim-";
constexpr std::size_t kTemporaryNameLength = kTemporaryPrefix.size() + 6;  // mkostemp's XXXXXX
constexpr int kTemporaryAttempts = 100;

bool IsTemporaryName(std::string_view name) {
  return name.size() == kTemporaryNameLength && name.starts_with(kTemporaryPrefix) &&
         name.find('-', kTemporaryPrefix.size()) == std::string_view::npos;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// As many links as the system follows in one look-up of a path.
constexpr int kMaxLinkHops = 40;

}  // namespace

std::filesystem::path WriteTarget(const std::filesystem::path& path) {
  std::filesystem::path target = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat status {};
    // Whatever stops the look-up (no such name, a folder that cannot be read) stops the write too, and says so.
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) throw FileWriteError(DescribeFileError(path, "write", error.value()));
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  throw FileWriteError(DescribeFileError(path, "write", ELOOP));
}

int AtomicFile::CreateLockedTemporary(const std::filesystem::path& folder) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const std::string pattern = (folder / kTemporaryPrefix).string() + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw FileWriteError(DescribeFileError(path_, "write", errno));
    // A cleaner may have taken the new file for an abandoned one before the
    // lock was ours: it must still stand under its name.
    // A file system without such locks leaves the file unlocked, and a cleaner unable to take it.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    struct stat held {
    }, named{};
    if (locked && ::fstat(fd, &held) == 0 && ::stat(name.data(), &named) == 0 && SameFile(held, named)) {
      temporary_ = name.data();
      return fd;
    }
    ::close(fd);
  }
  throw FileWriteError(DescribeFileError(path_, "write", EEXIST));
}

int RemoveAbandonedTemporaries(const std::filesystem::path& folder) {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return 0;
  const int folderFd = ::dirfd(listing);
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named) &&
        ::unlinkat(folderFd, entry->d_name, 0) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(listing);
  return removed;
}

AtomicFile::AtomicFile(std::filesystem::path path) : path_(std::move(path)), target_(WriteTarget(path_)) {
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = CreateLockedTemporary(folder);
  lockFd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);  // the lock outlives the stream, closed by Finish
  try {
    if (lockFd_ < 0) {
      const int error = errno;
      ::close(fd);
      throw FileWriteError(DescribeFileError(path_, "write", error));
    }
    if (TakeOverAttributes(fd, target_) != 0) {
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
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
      throw FileWriteError(DescribeFileError(path_, "replace", errno));
  } catch (...) {
    Discard();
    throw;
  }
  file_.reset();
  temporary_.clear();
  ReleaseLock();
}

int AtomicFile::CommitKeepingOpen() {
  const int fd = ::fcntl(lockFd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) throw FileWriteError(DescribeFileError(path_, "write", errno));
  try {
    Commit();
  } catch (...) {
    ::close(fd);
    throw;
  }
  return fd;
}

void AtomicFile::Discard() {
  file_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  ReleaseLock();
}

void AtomicFile::ReleaseLock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}
