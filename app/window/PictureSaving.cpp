#include "app/window/PictureSaving.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "app/files/AtomicFile.h"
#include "app/files/PngFile.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace {

// A 24-bit bitmap's rows (blue, green, red) as RGB rows, top first.
std::vector<std::uint8_t> RgbPixels(const TBitmap& bitmap) {
  const int width = bitmap.GetWidth(), height = bitmap.GetHeight();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::uint8_t* to = rgb.data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from = bitmap.GetScanLine(y);
    for (int x = 0; x < width; ++x, from += 3, to += 3) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  return rgb;
}

void WriteRgbPng(const std::filesystem::path& path, const TBitmap& bitmap) {
  const std::vector<std::uint8_t> rgb = RgbPixels(bitmap);
  std::vector<const std::uint8_t*> rows;
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    rows.push_back(rgb.data() + static_cast<std::size_t>(y) * bitmap.GetWidth() * 3);
  WritePng(path, {.width = bitmap.GetWidth(), .height = bitmap.GetHeight(), .channels = 3, .rows = rows.data()});
}

// A file is replaced by renaming a new one over it, which its own permissions
// do not stop: a file no one may write is refused here, as writing it in place
// would be (also for the superuser, whom access() lets write anything).
void RefuseReadOnlyFile(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return;
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((status.permissions() & writable) == fs::perms::none || ::access(path.c_str(), W_OK) != 0)
    throw FileWriteError("Cannot replace " + path.string() + ": the file is read-only");
}

}  // namespace

std::string ProposedPictureName(long runsSoFar) { return "e2pr4sim-run-" + std::to_string(runsSoFar) + ".png"; }

std::string ProposedDetectionPictureName(long runsSoFar) {
  return "e2pr4sim-detection-" + std::to_string(runsSoFar) + ".png";
}

void SavePicture(const TForm& form, const std::string& proposedName) {
  const std::unique_ptr<TBitmap> picture = form.GetFormImage();
  TSaveDialog dialog(nullptr);
  dialog.Title = "Save Picture";
  dialog.Filter = "PNG files (*.png)|*.png";
  dialog.DefaultExt = "png";
  dialog.FileName = proposedName;
  // Empty when the current directory has been removed: the dialog then opens
  // in the home folder.
  dialog.InitialDir = GetCurrentDir();
  dialog.Options |= ofPathMustExist | ofOverwritePrompt;
  if (!dialog.Execute()) return;
  RefuseReadOnlyFile(dialog.FileName);
  WriteRgbPng(dialog.FileName, *picture);
}
