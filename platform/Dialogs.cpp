/*
 * Runs an open or save dialog. The name comes from the installed hook or, without one, the chooser
 * window; it becomes a full path and is checked against the options, and only then do FileName,
 * the remembered folder and the current directory change. Hook and remembered folder belong to the
 * process, so dialogs share them.
 */
#include "platform/Dialogs.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/FileChooser.h"

bool ForceCurrentDirectory = false;

namespace {

namespace fs = std::filesystem;

TOpenDialogHook& InstalledHook() {
  static TOpenDialogHook hook;
  return hook;
}

// The folder of the last confirmed choice in this process.
AnsiString& LastChoiceFolder() {
  static AnsiString folder;
  return folder;
}

bool IsFolder(const AnsiString& path) {
  // With an error code passed in, a path that cannot be examined counts as no folder instead of
  // throwing.
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

AnsiString HomeFolder() {
  const char* home = std::getenv("HOME");
  return home ? AnsiString(home) : AnsiString();
}

// As the system's dialog does, the current directory follows the user's choice.
void FollowChoice(const AnsiString& folder) {
  if (folder.empty() || ::chdir(folder.c_str()) != 0) return;  // a folder gone meanwhile: stay
}

}  // namespace

TOpenDialogHook SetOpenDialogHook(TOpenDialogHook hook) { return std::exchange(InstalledHook(), std::move(hook)); }

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

AnsiString TOpenDialog::StartDirectory() const {
  if (!InitialDir.empty()) return InitialDir;
  if (ForceCurrentDirectory && IsFolder(GetCurrentDir())) return GetCurrentDir();
  if (IsFolder(LastChoiceFolder())) return LastChoiceFolder();
  if (IsFolder(HomeFolder())) return HomeFolder();
  return IsFolder(GetCurrentDir()) ? GetCurrentDir() : AnsiString("/");
}

AnsiString TOpenDialog::FullPath(const AnsiString& name) const {
  fs::path path(name);
  if (path.is_relative()) path = fs::path(StartDirectory()) / path;
  // Works on the text alone, so the file need not exist: "../a.pal" taken in "/home/u" gives
  // "/home/a.pal".
  return path.lexically_normal().string();
}

AnsiString TOpenDialog::Refusal(const AnsiString& path) const {
  std::error_code error;
  // Tested before the folder, so with both options set a missing file in a missing folder is
  // reported as a missing file.
  if ((Options & ofFileMustExist) && !fs::exists(path, error))
    return path + "\nFile not found.\nCheck the file name and try again.";
  const fs::path folder = fs::path(path).parent_path();
  if ((Options & ofPathMustExist) && !fs::is_directory(folder, error))
    return path + "\nPath does not exist.\nCheck the path and try again.";
  return "";
}

AnsiString TOpenDialog::ChosenPath(const AnsiString& name) const {
  fs::path chosen = FullPath(name);
  // With "png", "plot" becomes "plot.png", but "plot.v2" stays as it is because ".v2" counts as an
  // extension.
  if (!DefaultExt.empty() && !chosen.has_extension()) chosen += "." + DefaultExt;
  return chosen.string();
}

bool TOpenDialog::Execute() {
  const TOpenDialogHook& hook = InstalledHook();
  const TOpenDialogAnswer answer = hook ? hook(*this) : RunFileChooser(*this);
  if (!answer || answer->empty()) return false;
  const AnsiString path = ChosenPath(*answer);
  // The chooser has already put its path through this check and asked again after a refusal; a
  // hook's answer meets it first here.
  if (!Refusal(path).empty()) return false;
  FileName = path;
  const AnsiString folder = fs::path(path).parent_path().string();
  LastChoiceFolder() = folder;
  if (!(Options & ofNoChangeDir)) FollowChoice(folder);
  return true;
}
