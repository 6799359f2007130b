// TXImage3::LoadPalette: a palette file chosen in the open-file dialog is read
// into the palette table. The file is the table's byte image: 256 records of
// red, green, blue, flags, 1024 bytes, no header.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/Dialogs.h"
#include "ximage/Ximage3.h"

namespace {

constexpr int kPaletteFileBytes = 1024;
static_assert(sizeof(TXImage3::PalTable) == kPaletteFileBytes);

// A descriptor closed when it goes out of scope.
class TOpenedFile {
 public:
  explicit TOpenedFile(int fd) : fd_(fd) {}
  ~TOpenedFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TOpenedFile(const TOpenedFile&) = delete;
  TOpenedFile& operator=(const TOpenedFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Opens `path` for reading only if it names a regular file; -1 otherwise. A
// FIFO would block the open (and the reads) until a writer came, and a device
// can feed bytes without end, so anything else counts as unreadable. The name
// is checked before it is opened, opened without waiting, and the descriptor
// checked again: only the file that was checked is ever read.
int OpenRegularFile(const AnsiString& path) {
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev &&
      opened.st_ino == named.st_ino)
    return fd;
  ::close(fd);
  return -1;
}

// Reads up to `size` bytes into `bytes` in order; returns how many arrived
// before the end of the file or a failed read.
std::size_t ReadUpTo(int fd, unsigned char* bytes, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// Byte j of the table is byte j mod 4 of entry j div 4. A read that finds no
// byte stores nothing, and nothing is read after it.
void ReadPaletteFile(const AnsiString& path, PALETTEENTRY (&table)[256]) {
  const TOpenedFile file(OpenRegularFile(path));
  if (file.fd() < 0) return;
  unsigned char bytes[kPaletteFileBytes];
  const std::size_t got = ReadUpTo(file.fd(), bytes, sizeof bytes);
  std::memcpy(table, bytes, got);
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
