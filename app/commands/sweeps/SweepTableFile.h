#pragma once
// The table of a sweep under its final name while the sweep runs (a regular
// file, cut short until its last row): written whole under a temporary name
// and renamed into place at its first finished row, then each further row
// written in place over the "# cut short" line, with the new one after it,
// and flushed to the disk. A kill or a power cut leaves every finished row,
// marked as cut short as --resume reads it, and a row costs the same however
// long the table is.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/sweeps/SweepTable.h"
#include "app/files/GrowingFile.h"

class SweepTableFile {
 public:
  explicit SweepTableFile(std::filesystem::path path) : path_(std::move(path)) {}

  // The table of the sweep `format` names cut short after its rows `lines`
  // (each with its line end), those of the last call and more. Throws FileWriteError.
  void Keep(const TSweepTableFormat& format, const std::vector<std::string>& lines);

 private:
  std::filesystem::path path_;
  std::optional<GrowingFile> file_;
  std::size_t rows_ = 0;  // in the file
};
