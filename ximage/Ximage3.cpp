/*
 * Builds a set of 8-bit bitmaps, each paired with a logical palette and a table of row pointers,
 * and keeps them until destruction. Private containers own the objects, while the public arrays
 * hold plain pointers to them. ResizeBmp must run before a buffer's rows are used, and
 * AssignPalette again after each PalTable change that should show.
 */
#include "ximage/Ximage3.h"

namespace {
// Until the first ResizeBmp a buffer's table is a placeholder of this size.
constexpr int kPlaceholderEntries = 32 / sizeof(std::uint8_t*);
}  // namespace

TXImage3::TXImage3(TComponent* Owner) : TXImage3(Owner, 3) {}

TXImage3::TXImage3(TComponent* Owner, int Count)
    : TImage(Owner), BmpCount(0), Bmp(nullptr), LogPal(nullptr), ScanTable(nullptr), PalTable{} {
  Create(Count);
}

void TXImage3::Create(int count) {
  bmpArray_.reset(new TBitmap* [count] {});
  logPalArray_.reset(new LOGPALETTE* [count] {});
  scanTableArray_.reset(new std::uint8_t** [count] {});
  // Reserving first means no emplace_back below has to reallocate, so a freshly allocated table
  // cannot leak between new and its owner.
  bitmaps_.reserve(count);
  logPalettes_.reserve(count);
  scanTables_.reserve(count);
  Bmp = bmpArray_.get();
  LogPal = logPalArray_.get();
  ScanTable = scanTableArray_.get();
  BmpCount = count;
  for (int k = 0; k < count; ++k) {
    Bmp[k] = bitmaps_.emplace_back(std::make_unique<TBitmap>()).get();
    Bmp[k]->PixelFormat = pf8bit;
    ScanTable[k] = scanTables_.emplace_back(new std::uint8_t*[kPlaceholderEntries]).get();
    LogPal[k] = logPalettes_.emplace_back(std::make_unique<LOGPALETTE>()).get();
    LogPal[k]->palVersion = 0x300;
    LogPal[k]->palNumEntries = 256;
    Bmp[k]->Palette = CreatePalette(LogPal[k]);
  }
}

TXImage3::~TXImage3() {
  // These pointers are borrowed, so nulling them frees nothing; the clear() calls do.
  for (int k = 0; k < BmpCount; ++k) {
    Bmp[k] = nullptr;
    ScanTable[k] = nullptr;
    LogPal[k] = nullptr;
  }
  bitmaps_.clear();  // each bitmap releases its palette
  scanTables_.clear();
  logPalettes_.clear();
  Bmp = nullptr;
  bmpArray_.reset();
  LogPal = nullptr;
  logPalArray_.reset();
  ScanTable = nullptr;
  scanTableArray_.reset();
}

void TXImage3::ResizeBmp(int index, int width, int height) {
  TBitmap* bitmap = Bmp[index];
  // A request of 13 by 5 gives 16 by 6; exact multiples stay unchanged.
  bitmap->Width = (width + 7) & ~7;
  bitmap->Height = (height + 1) & ~1;
  const int rows = bitmap->Height;
  // The new table is complete before the old one goes.
  std::unique_ptr<std::uint8_t*[]> table(new std::uint8_t*[rows]);
  // With 6 rows, entry 0 is ScanLine[5] and entry 5 is ScanLine[0].
  for (int i = 0; i < rows; ++i) table[i] = bitmap->ScanLine[rows - 1 - i];
  // Repointed before the move below frees the old table; row-table pointers saved by callers go
  // stale.
  ScanTable[index] = table.get();
  scanTables_[index] = std::move(table);
}

void TXImage3::AssignPalette(int index) {
  for (int i = 0; i < 256; ++i) {
    PALETTEENTRY& entry = LogPal[index]->palPalEntry[i];
    entry.peRed = PalTable[i].peRed;
    entry.peGreen = PalTable[i].peGreen;
    entry.peBlue = PalTable[i].peBlue;
    entry.peFlags = 0;
  }
  Bmp[index]->Palette = CreatePalette(LogPal[index]);
}
