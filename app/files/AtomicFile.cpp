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
    if (::fchmod(fd, CreationMode()) != 0) {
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

void AtomicFile::Commit() {
  try {
    file_->Finish();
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
