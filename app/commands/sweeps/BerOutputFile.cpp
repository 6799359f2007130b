/*
 * Writes one output either through an AtomicFile or straight into an open stream, a choice the
 * constructor makes once from what stands under the name. Write, Finish and Commit then follow
 * whichever of the two was set up. The constructor also records the identity that IsSameFileAs
 * compares, so two outputs can be compared before anything is written.
 */
#include "app/commands/sweeps/BerOutputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/files/ReadOnlyFile.h"
#include "messages/MessageText.h"

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
  throw FileWriteError("cannot write " + QuotedForMessage(path.string()) + ": " + why);
}

}  // namespace

BerOutputFile::BerOutputFile(const std::filesystem::path& path) : path_(path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // status() follows symbolic links, so a link to a folder is refused too, and a link to a file
  // yet to be made counts as a new file.
  if (std::filesystem::is_directory(status)) Fail(path, "it is a folder");
  if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
    if (IsReadOnlyFile(path)) Fail(path, "the file is read-only");
    identity_ = IdentityOf(path);
    atomic_.emplace(path);
    return;
  }
  stream_.reset(std::fopen(path.c_str(), "wb"));
  if (!stream_) Fail(path, std::strerror(errno));
  identity_ = IdentityOf(path);
}

BerOutputFile::Identity BerOutputFile::IdentityOf(const std::filesystem::path& path) {
  // An existing file is known by device and inode alone, with the name left empty, so two hard
  // links compare equal. A new file is known by its folder's device and inode plus its own name,
  // so "a.csv" and "./a.csv" compare equal before either exists.
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return {status.st_dev, status.st_ino, {}};
  // A link to a file yet to be made is that file's name.
  const std::filesystem::path target = WriteTarget(path);
  // A bare file name has an empty parent path, which stat would not find; "." stands for it.
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  if (::stat(folder.c_str(), &status) != 0) Fail(path, std::strerror(errno));
  return {status.st_dev, status.st_ino, target.filename().string()};
}

bool BerOutputFile::IsSameFileAs(const BerOutputFile& other) const { return identity_ == other.identity_; }

void BerOutputFile::Write(const void* data, std::size_t size) {
  if (atomic_) return atomic_->Write(data, size);
  // The stream is buffered, so a failure of the device may show only at the flush in Finish.
  if (std::fwrite(data, 1, size, stream_.get()) != size) Fail(path_, std::strerror(errno));
}

void BerOutputFile::Finish() {
  if (atomic_) return atomic_->Finish();
  if (std::fflush(stream_.get()) != 0) Fail(path_, std::strerror(errno));
}

void BerOutputFile::Commit() {
  if (atomic_) return atomic_->Commit();
  // A stream has no name to be moved to, so committing it is a flush, harmless when Finish has
  // already run.
  Finish();
}

void CommitTogether(std::initializer_list<BerOutputFile*> files) {
  for (BerOutputFile* file : files)
    if (file) file->Finish();
  for (BerOutputFile* file : files)
    if (file) file->Commit();
}
