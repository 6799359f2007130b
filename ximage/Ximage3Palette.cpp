// TXImage3::LoadPalette: a palette file chosen in the open-file dialog is read
// into the palette table. The file is the table's byte image: 256 records of
// red, green, blue, flags, 1024 bytes, no header.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/Dialogs.h"
#include "ximage/Ximage3.h"

namespace {

constexpr int kPaletteFileBytes = 1024;
static_assert(sizeof(TXImage3::PalTable) == kPaletteFileBytes);

// Opens `path` as a binary stream only if it names a regular file. A FIFO
// would block the open (and the reads) until a writer came, and a device can
// feed bytes without end, so anything else counts as unreadable. The file is
// checked before it is opened, opened without waiting, checked again, and the
// stream is opened on that very descriptor's file, so nothing swapped in
// meanwhile is ever read.
bool OpenRegularFile(const AnsiString& path, std::ifstream& in) {
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened {};
  const bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev &&
                    opened.st_ino == named.st_ino;
  if (same) in.open("/proc/self/fd/" + std::to_string(fd), std::ios::in | std::ios::binary);
  ::close(fd);
  return same && in.is_open();
}

// Byte j of the table is byte j mod 4 of entry j div 4. A read that finds no
// byte stores nothing, and nothing is read after it.
void ReadPaletteFile(const AnsiString& path, PALETTEENTRY (&table)[256]) {
  std::ifstream in;
  if (!OpenRegularFile(path, in)) return;
  auto* bytes = reinterpret_cast<unsigned char*>(table);
  for (int j = 0; j < kPaletteFileBytes; ++j) {
    const std::ifstream::int_type c = in.get();
    if (c == std::ifstream::traits_type::eof()) break;
    bytes[j] = static_cast<unsigned char>(c);
  }
}

}  // namespace

void TXImage3::LoadPalette() {
  std::unique_ptr<TOpenDialog> dialog(new TOpenDialog(this));
  dialog->Title = "Open Palette File";
  dialog->Filter = "Palette files (*.pal)|*.PAL";
  dialog->FileName = PalFileName.empty() ? AnsiString("color1.pal") : PalFileName;
  if (!dialog->Execute()) return;
  // The name is taken before the file is opened, so an unreadable file is still remembered.
  PalFileName = dialog->FileName;
  ReadPaletteFile(PalFileName, PalTable);
}
