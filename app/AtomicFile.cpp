/*
 * Writes a file through a buffered stream on a hidden temporary file and swaps it into place at
 * the end. Two members say what is left to clean up: an open stream_ and a non-empty temporary_.
 * Once the temporary file exists, a failure goes through Discard before FileWriteError is thrown.
 * Commit comes last, since it closes the stream that Write and Stream() use.
 */
#include "app/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kStreamBuffer = 1 << 20;

// The permissions a plainly created file would get under the process's umask.
mode_t CreationMode() {
  // umask can only be read by setting it, so the old value is put back at once. With a umask of
  // 022 the result is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string Describe(const std::filesystem::path& path, const char* what, int error) {
  return "Cannot " + std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path path) : path_(std::move(path)) {
  std::filesystem::path folder = path_.parent_path();
  // A bare file name has no parent path. The temporary file must still share the final one's
  // folder, because rename cannot cross file systems.
  if (folder.empty()) folder = ".";
  // A hidden name of its own beside the final one: ".NAME.XXXXXX".
  std::string hidden(1, '.');
  hidden.append(path_.filename().string()).append(".XXXXXX");
  const std::string pattern = (folder / hidden).string();
  // mkostemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw FileWriteError(Describe(path_, "write", errno));
  temporary_ = name.data();
  // mkostemp creates the file with mode 0600, hence the fchmod.
  if (::fchmod(fd, CreationMode()) != 0 || !(stream_ = ::fdopen(fd, "wb"))) {
    // Saved first, because close and unlink may change errno. The destructor does not run for a
    // constructor that throws, so Discard is called here.
    const int error = errno;
    ::close(fd);
    Discard();
    throw FileWriteError(Describe(path_, "write", error));
  }
  std::setvbuf(stream_, nullptr, _IOFBF, kStreamBuffer);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Write(const void* data, std::size_t size) {
  if (std::fwrite(data, 1, size, stream_) != size) Fail("write", errno);
}

void AtomicFile::Commit() {
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) Fail("write", errno);
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(::fileno(stream_)) != 0) Fail("write", errno);
  const int closed = std::fclose(stream_);
  // fclose gives up the stream even when it fails, so it is cleared before Fail; otherwise Discard
  // would close it twice.
  stream_ = nullptr;
  if (closed != 0) Fail("write", errno);
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) Fail("replace", errno);
  // The temporary name is gone now; clearing it leaves the destructor nothing to unlink.
  temporary_.clear();
}

void AtomicFile::Fail(const char* what, int error) {
  Discard();
  throw FileWriteError(Describe(path_, what, error ? error : EIO));
}

void AtomicFile::Discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}
