#include "tests/fuzz/PaletteLoadProperty.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/Dialogs.h"
#include "ximage/Ximage3.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kTableBytes = 1024;

// One file in a private folder, rewritten for every input, removed at exit.
class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern = (fs::temp_directory_path() / "palette-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    path_ = folder_ / "input.pal";
  }
  ~ScratchFile() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const fs::path& Write(const std::uint8_t* data, std::size_t size) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) throw std::runtime_error("cannot write " + path_.string());
    return path_;
  }

 private:
  fs::path folder_, path_;
};

// Before loading: every byte the file covers differs from the file's byte, so
// a byte left unreplaced shows; the bytes beyond it vary with the size.
std::vector<std::uint8_t> TableBefore(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> table(kTableBytes);
  for (std::size_t j = 0; j < kTableBytes; ++j)
    table[j] = j < size ? static_cast<std::uint8_t>(~data[j]) : static_cast<std::uint8_t>(j * 7 + size);
  return table;
}

std::string Describe(std::size_t size, std::size_t offset, int expected, int found) {
  return "file of " + std::to_string(size) + " bytes: table byte " + std::to_string(offset) + " is " +
         std::to_string(found) + ", expected " + std::to_string(expected);
}

}  // namespace

std::string CheckPaletteLoad(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile scratch;
  const fs::path& path = scratch.Write(data, size);
  const TOpenDialogHook previous = SetOpenDialogHook([&](const TOpenDialog&) { return path.string(); });

  TXImage3 image(nullptr);
  const std::vector<std::uint8_t> before = TableBefore(data, size);
  std::memcpy(image.PalTable, before.data(), kTableBytes);
  // The dialog moves the current directory to the chosen file's folder; the caller's stays.
  const fs::path current = fs::current_path();
  image.LoadPalette();
  fs::current_path(current);
  SetOpenDialogHook(previous);

  if (image.PalFileName != path.string()) return "PalFileName is \"" + image.PalFileName + "\"";
  const auto* after = reinterpret_cast<const std::uint8_t*>(image.PalTable);
  for (std::size_t j = 0; j < kTableBytes; ++j) {
    const std::uint8_t expected = j < size ? data[j] : before[j];
    if (after[j] != expected) return Describe(size, j, expected, after[j]);
  }
  return "";
}
