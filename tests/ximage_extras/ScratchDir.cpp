/*
 * Creates a uniquely named folder under the system's temporary folder and fills it on request with
 * files, subfolders and FIFOs. The constructor stores the folder's path, the other methods join a
 * name onto it and return the result, and the destructor deletes the whole tree.
 */
#include "tests/ximage_extras/ScratchDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "ximage-extras-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
  // real name.
  if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // With an error code remove_all reports failures without throwing, as a destructor must not.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path ScratchDir::WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
  const fs::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

fs::path ScratchDir::MakeFolder(const std::string& name) const {
  const fs::path folder = path_ / name;
  fs::create_directories(folder);
  return folder;
}

fs::path ScratchDir::MakeFifo(const std::string& name) const {
  const fs::path fifo = path_ / name;
  if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::system_error(errno, std::generic_category(), "mkfifo");
  return fifo;
}
