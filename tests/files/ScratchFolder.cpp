/*
 * Makes and removes the folders that file tests work in, and reads or writes small files for them.
 * Setup throws on most failures, while the destructors ignore errors so that cleanup cannot throw.
 * ReadOnlyFolder does not trust its own setup: it tries to create a file and lets the outcome
 * decide usable().
 */
#include "tests/files/ScratchFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "e2pr4sim-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so afterwards pattern holds the name of the folder
  // it created.
  if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path ScratchFolder::WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
  const fs::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

fs::path ScratchFolder::MakeFolder(const std::string& name) const {
  const fs::path folder = path_ / name;
  fs::create_directories(folder);
  return folder;
}

fs::path ScratchFolder::MakeFifo(const std::string& name) const {
  const fs::path fifo = path_ / name;
  if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::system_error(errno, std::generic_category(), "mkfifo");
  return fifo;
}

ReadOnlyFolder::ReadOnlyFolder(const fs::path& parent) : path_(parent / "read-only") {
  fs::create_directory(path_);
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  // This comes after the permissions, because an immutable folder refuses a change of mode.
  if (::geteuid() == 0) SetImmutable(true);
  // The proof: a file cannot be made there.
  const fs::path probe = path_ / "probe";
  // O_EXCL makes success mean that a new file was really created; it is removed again below.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  usable_ = fd < 0;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
}

ReadOnlyFolder::~ReadOnlyFolder() {
  // The flag has to go first: while it is set, neither the mode change nor the removal works.
  if (immutable_) SetImmutable(false);
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, ignored);
  fs::remove_all(path_, ignored);
}

// Changes one flag and keeps the folder's others. A failure is silent and leaves immutable_ as it
// was, so the destructor clears only a flag that was set here; the probe in the constructor shows
// whether the folder refuses files.
void ReadOnlyFolder::SetImmutable(bool on) {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) immutable_ = on;
  }
  ::close(fd);
}

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  // Subfolders are listed by name but not entered.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // A missing file gives an empty string, just like an empty one.
  text << in.rdbuf();
  return text.str();
}

void Put(const fs::path& file, const std::string& content) {
  std::ofstream out(file, std::ios::binary);
  out << content;
}
