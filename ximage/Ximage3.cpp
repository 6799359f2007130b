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
  BmpCount = count;
  Bmp = new TBitmap*[count]{};
  LogPal = new LOGPALETTE*[count]{};
  ScanTable = new std::uint8_t**[count]{};
  for (int k = 0; k < count; ++k) {
    Bmp[k] = new TBitmap;
    Bmp[k]->PixelFormat = pf8bit;
    ScanTable[k] = new std::uint8_t*[kPlaceholderEntries];
    LogPal[k] = new LOGPALETTE{};
    LogPal[k]->palVersion = 0x300;
    LogPal[k]->palNumEntries = 256;
    Bmp[k]->Palette = CreatePalette(LogPal[k]);
  }
}

TXImage3::~TXImage3() {
  for (int k = 0; k < BmpCount; ++k) {
    delete Bmp[k];  // releases its palette too
    Bmp[k] = nullptr;
    delete[] ScanTable[k];
    ScanTable[k] = nullptr;
    delete LogPal[k];
    LogPal[k] = nullptr;
  }
  delete[] Bmp;
  Bmp = nullptr;
  delete[] LogPal;
  LogPal = nullptr;
  delete[] ScanTable;
  ScanTable = nullptr;
}

void TXImage3::ResizeBmp(int index, int width, int height) {
  TBitmap* bitmap = Bmp[index];
  bitmap->Width = (width + 7) & ~7;
  bitmap->Height = (height + 1) & ~1;
  delete[] ScanTable[index];
  const int rows = bitmap->Height;
  ScanTable[index] = new std::uint8_t*[rows];
  for (int i = 0; i < rows; ++i) ScanTable[index][i] = bitmap->ScanLine[rows - 1 - i];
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
