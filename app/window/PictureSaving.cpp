/*
 * Saves a form's image as a PNG file under a name chosen in a dialog. SavePicture holds the bitmap
 * while the dialog is open, turns away a read-only target and passes the rest to WriteRgbPng,
 * which repacks the pixels through RgbPixels and hands the PNG writer a table of row pointers.
 */
#include "app/window/PictureSaving.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "app/files/AtomicFile.h"
#include "app/files/PngFile.h"
#include "app/files/ReadOnlyFile.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace {

// A 24-bit bitmap's rows (blue, green, red) as RGB rows, top first.
std::vector<std::uint8_t> RgbPixels(const TBitmap& bitmap) {
  const int width = bitmap.GetWidth(), height = bitmap.GetHeight();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::uint8_t* to = rgb.data();
  for (int y = 0; y < height; ++y) {
    // Each row's start is asked of the bitmap, so its stored row order and any padding do not
    // matter; the output rows are packed without gaps.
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
  // These pointers lead into rgb, which must stay alive and unresized until WritePng returns.
  std::vector<const std::uint8_t*> rows;
  // At a width of 600, row 2 starts at byte 3600.
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    rows.push_back(rgb.data() + static_cast<std::size_t>(y) * bitmap.GetWidth() * 3);
  WritePng(path, {.width = bitmap.GetWidth(), .height = bitmap.GetHeight(), .channels = 3, .rows = rows.data()});
}

void RefuseReadOnlyFile(const std::filesystem::path& path) {
  if (IsReadOnlyFile(path)) throw FileWriteError("Cannot replace " + path.string() + ": the file is read-only");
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
  // Added to the options the dialog already has, not put in their place.
  dialog.Options |= ofPathMustExist | ofOverwritePrompt;
  if (!dialog.Execute()) return;
  // Checked before any conversion or writing, so a refused file is left as it was.
  RefuseReadOnlyFile(dialog.FileName);
  WriteRgbPng(dialog.FileName, *picture);
}
