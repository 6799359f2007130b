/*
 * Tells whether an existing file is closed to writing, by its mode bits first and then by
 * access(); a missing file, or one whose status cannot be read, gives false.
 */
#include "app/files/ReadOnlyFile.h"

#include <unistd.h>

#include <system_error>

bool IsReadOnlyFile(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return false;
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return (status.permissions() & writable) == fs::perms::none || ::access(path.c_str(), W_OK) != 0;
}
