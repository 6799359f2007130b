/*
 * Builds and recognises the export's file names and removes a half-made staging folder. Removal
 * rebuilds each picture name from a counter with the same formatter, so the digit count must match
 * the one the files were created with.
 */
#include "app/export/StagedFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

int PictureDigits(long runs) {
  int digits = 1;
  for (long rest = runs; rest >= 10; rest /= 10) ++digits;
  return std::max(digits, 4);
}

void FormatPictureName(char (&name)[kPictureNameSize], long run, int digits) {
  char number[24];
  int length = 0;
  // Digits come out last first: 42 is stored as 2, 4 and read backwards below; the do-while gives
  // 0 one digit.
  do {
    number[length++] = static_cast<char>('0' + run % 10);
    run /= 10;
  } while (run > 0 && length < static_cast<int>(sizeof number));
  std::size_t at = 0;
  for (const char c : {'r', 'u', 'n', '-'}) name[at++] = c;
  for (int pad = length; pad < digits && at < kPictureNameSize - 5; ++pad) name[at++] = '0';
  while (length > 0 && at < kPictureNameSize - 5) name[at++] = number[--length];
  for (const char c : {'.', 'p', 'n', 'g', '\0'}) name[at++] = c;
}

bool IsExportFileName(std::string_view name) {
  if (std::find(std::begin(kTableNames), std::end(kTableNames), name) != std::end(kTableNames)) return true;
  if (!name.starts_with("run-") || !name.ends_with(".png")) return false;
  // The prefix and suffix cannot overlap, so the size is at least 8 here and the subtraction
  // cannot wrap.
  const std::string_view number = name.substr(4, name.size() - 8);
  return number.size() >= 4 && number.size() < kPictureNameSize - 8 &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void RemoveStagedFiles(const StagedFiles& files) {
  if (files.stageFd < 0) return;
  const unsigned tables = files.tables.load();
  // A mask of 5 removes entries 0 and 2.
  for (std::size_t i = 0; i < std::size(kTableNames); ++i)
    if (tables & (1u << i)) ::unlinkat(files.stageFd, kTableNames[i].data(), 0);
  char name[kPictureNameSize];
  for (long run = files.pictures.load(); run >= 1; --run) {
    FormatPictureName(name, run, files.pictureDigits);
    ::unlinkat(files.stageFd, name, 0);
  }
  ::unlinkat(files.folderFd, files.stageName, AT_REMOVEDIR);
}
