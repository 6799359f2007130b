#pragma once
// Folders for one test: a fresh empty one under the system's temporary folder,
// removed with everything in it afterwards, so nothing a test makes there is
// seen by another; and one that refuses new files, also to the superuser (who
// ignores permission bits: the folder is then marked immutable as well).

#include <filesystem>
#include <set>
#include <string>
#include <vector>

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // A regular file holding exactly `bytes`.
  std::filesystem::path WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const;
  std::filesystem::path MakeFolder(const std::string& name) const;
  std::filesystem::path MakeFifo(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

class ReadOnlyFolder {
 public:
  // Inside `parent`. Check usable() before relying on it.
  explicit ReadOnlyFolder(const std::filesystem::path& parent);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // False when the folder could not be made read-only for this process.
  bool usable() const { return usable_; }

 private:
  void SetImmutable(bool on);
  std::filesystem::path path_;
  bool immutable_ = false;
  bool usable_ = false;
};

// The names in a folder.
std::set<std::string> Listing(const std::filesystem::path& folder);
// A file's whole content.
std::string Contents(const std::filesystem::path& file);
// Writes a file's whole content.
void Put(const std::filesystem::path& file, const std::string& content);
