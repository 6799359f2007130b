#pragma once
// A fresh, private directory under the system's temporary folder, removed with
// everything in it when the object goes. Tests make their files, folders and
// FIFOs in one, so nothing they do is seen by another test.

#include <filesystem>
#include <string>
#include <vector>

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // A regular file holding exactly `bytes`.
  std::filesystem::path WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const;
  std::filesystem::path MakeFolder(const std::string& name) const;
  std::filesystem::path MakeFifo(const std::string& name) const;

 private:
  std::filesystem::path path_;
};
