#include "app/export/ExportStage.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/export/ExportInterrupt.h"
#include "app/files/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStagePrefix = ".e2pr4sim-export-";
constexpr std::size_t kStageNameLength = kStagePrefix.size() + 6;  // mkdtemp's XXXXXX
constexpr int kStageAttempts = 100;

bool IsStageName(std::string_view name) { return name.size() == kStageNameLength && name.starts_with(kStagePrefix); }

// The names in a folder that `wanted` accepts.
template <class Wanted>
std::vector<std::string> NamesIn(int folderFd, Wanted wanted) {
  std::vector<std::string> names;
  const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* folder = ::fdopendir(fd);
  if (!folder) {
    ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(folder))
    if (wanted(std::string_view(entry->d_name))) names.emplace_back(entry->d_name);
  ::closedir(folder);
  return names;
}

// Waits for the lock; false when the file system has no such locks.
bool LockExclusive(int fd) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  return true;
}

// A staging folder whose lock nobody holds belongs to an export that died: its
// files of the export's names go, and the folder with them when that empties it.
void RemoveIfAbandoned(int folderFd, const std::string& name) {
  const int stageFd = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (stageFd < 0) return;
  if (::flock(stageFd, LOCK_EX | LOCK_NB) == 0) {
    for (const std::string& file : NamesIn(stageFd, IsExportFileName)) ::unlinkat(stageFd, file.c_str(), 0);
    ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
  }
  ::close(stageFd);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// One export's commit at a time in a folder: two at once would mix their files.
class FolderLock {
 public:
  explicit FolderLock(int folderFd) : fd_(folderFd), locked_(LockExclusive(folderFd)) {}
  ~FolderLock() {
    if (locked_) ::flock(fd_, LOCK_UN);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
  bool locked_;
};

}  // namespace

void RemoveAbandonedStages(int folderFd) {
  for (const std::string& name : NamesIn(folderFd, IsStageName)) RemoveIfAbandoned(folderFd, name);
}

ExportStage::ExportStage(const fs::path& folder, long runs) : folder_(folder) {
  files_.pictureDigits = PictureDigits(runs);
  files_.folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (files_.folderFd < 0) throw FileWriteError(DescribeFileError(folder, "write into", errno));
  RemoveAbandonedStages(files_.folderFd);
  SignalsHeld held;  // an interruption finds the staging folder made and watched, or not made
  try {
    MakeStage();
  } catch (...) {
    ::close(files_.folderFd);
    throw;
  }
  WatchStagedFiles(&files_);
}

ExportStage::~ExportStage() { Discard(); }

void ExportStage::MakeStage() {
  for (int attempt = 0; attempt < kStageAttempts; ++attempt) {
    std::string path = (folder_ / kStagePrefix).string() + "XXXXXX";
    if (!::mkdtemp(path.data())) throw FileWriteError(DescribeFileError(folder_, "write into", errno));
    const std::string name = path.substr(path.size() - kStageNameLength);
    const int fd = ::openat(files_.folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Another export may have taken the new folder for an abandoned one and
    // removed it before the lock was ours: it must still be there.
    LockExclusive(fd);
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::fstatat(files_.folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named)) {
      files_.stageFd = fd;
      name.copy(files_.stageName, sizeof files_.stageName - 1);
      return;
    }
    ::close(fd);
  }
  throw FileWriteError(DescribeFileError(folder_, "write into", EEXIST));
}

OutputFile ExportStage::CreateTable(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kTableNames); ++i) {
    if (kTableNames[i] != name) continue;
    files_.tables.fetch_or(1u << i);
    return Create(kTableNames[i].data());
  }
  throw std::invalid_argument("not a table of the export: " + std::string(name));
}

OutputFile ExportStage::CreatePicture(long run) {
  char name[kPictureNameSize];
  FormatPictureName(name, run, files_.pictureDigits);
  files_.pictures.store(run);  // before the file exists, so that a handler never misses it
  return Create(name);
}

OutputFile ExportStage::Create(const char* name) {
  const int fd = ::openat(files_.stageFd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw FileWriteError(DescribeFileError(folder_ / name, "write", errno));
  return OutputFile(fd, folder_ / name);
}

void ExportStage::Commit() {
  FolderLock lock(files_.folderFd);
  SignalsHeld held;  // the files move together or, before this, not at all
  const long count = StagedCount();
  char name[kPictureNameSize];
  for (long index = 0; index < count; ++index) {
    struct stat target {};
    const char* staged = StagedName(index, name);
    if (::fstatat(files_.folderFd, staged, &target, 0) == 0 && S_ISDIR(target.st_mode))  // through a link too
      throw FileWriteError(DescribeFileError(folder_ / staged, "replace", EISDIR));
  }
  std::vector<Move> moves;
  moves.reserve(static_cast<std::size_t>(count));
  try {
    for (long index = 0; index < count; ++index) moves.push_back(MoveIntoFolder(StagedName(index, name)));
  } catch (const FileWriteError&) {
    UndoMoves(moves);
    throw;
  }
  ::fsync(files_.folderFd);  // the new names on the disk too; some file systems refuse it for folders
  MarkExportCommitted();     // a signal held until now can no longer stop the export
  Discard();                 // and with the staging folder the old files, exchanged into it
}

long ExportStage::StagedCount() const { return files_.pictures.load() + std::popcount(files_.tables.load()); }

const char* ExportStage::StagedName(long index, char (&buffer)[kPictureNameSize]) const {
  const long pictures = files_.pictures.load();
  if (index < pictures) {
    FormatPictureName(buffer, index + 1, files_.pictureDigits);
    return buffer;
  }
  for (std::size_t i = 0; i < std::size(kTableNames); ++i)
    if ((files_.tables.load() & (1u << i)) && index-- == pictures) return kTableNames[i].data();
  throw std::out_of_range("no staged file of that index");
}

ExportStage::Destination ExportStage::DestinationOf(const char* name) const {
  struct stat entry {};
  if (::fstatat(files_.folderFd, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode))
    return {AT_FDCWD, WriteTarget(folder_ / name).string()};
  return {files_.folderFd, name};
}

ExportStage::Move ExportStage::MoveIntoFolder(const char* name) {
  const int stage = files_.stageFd;
  const Destination to = DestinationOf(name);
  if (::renameat2(stage, name, to.folderFd, to.path.c_str(), RENAME_EXCHANGE) == 0) return Move::Exchanged;
  int error = errno;
  if (error == ENOENT) {
    if (::renameat2(stage, name, to.folderFd, to.path.c_str(), RENAME_NOREPLACE) == 0) return Move::Added;
    error = errno;
  }
  if (error == EINVAL) {  // a file system without these moves: a plain one, which cannot be undone
    if (::renameat(stage, name, to.folderFd, to.path.c_str()) == 0) return Move::Replaced;
    error = errno;
  }
  throw FileWriteError(DescribeFileError(folder_ / name, "replace", error));
}

void ExportStage::UndoMoves(const std::vector<Move>& moves) {
  char name[kPictureNameSize];
  for (long index = static_cast<long>(moves.size()) - 1; index >= 0; --index) {
    const char* moved = StagedName(index, name);
    Destination from;
    try {
      from = DestinationOf(moved);  // as it was for the move, which went through it
    } catch (const FileWriteError&) {
      continue;
    }
    if (moves[index] == Move::Exchanged)
      ::renameat2(from.folderFd, from.path.c_str(), files_.stageFd, moved, RENAME_EXCHANGE);
    else if (moves[index] == Move::Added) ::renameat(from.folderFd, from.path.c_str(), files_.stageFd, moved);
  }
}

void ExportStage::Discard() {
  SignalsHeld held;
  if (files_.stageFd >= 0) {
    RemoveStagedFiles(files_);
    ::close(files_.stageFd);
    files_.stageFd = -1;
  }
  ForgetStagedFiles(&files_);
  if (files_.folderFd >= 0) ::close(files_.folderFd);
  files_.folderFd = -1;
}
