#pragma once
// TXImage3: a picture control with off-screen 8-bit palettised buffers. Each
// buffer has its own logical palette and a scanline table through which the
// raster primitives write colour indices straight into its pixel memory.
//
// The program uses the buffers, their palettes and scanline tables. LoadPalette,
// SetFontAngle and Register are offered by the component and not called by the
// program (tests/ximage_extras and tests/gui_extras check them).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ExtCtrls.h"
#include "platform/Gdi.h"

class TXImage3 : public TImage {
 public:
  // Three buffers: the constructor the layout reader uses.
  explicit TXImage3(TComponent* Owner);
  TXImage3(TComponent* Owner, int Count);
  ~TXImage3() override;
  static const char* ClassName() { return "TXImage3"; }

  // Sets the size of buffer index (width rounded up to a multiple of 8, height
  // to a multiple of 2) and rebuilds its scanline table: entry y is row y
  // counted from the bottom.
  void ResizeBmp(int index, int width, int height);
  // Installs the palette table's colours (flags 0) as buffer index's palette.
  // The pixel memory stays where it is, so the scanline table stays valid.
  void AssignPalette(int index);
  // Lets the user choose a palette file and reads it into PalTable. Offered, not used by the program.
  void LoadPalette();
  // Turns Canvas's font to angle tenths of a degree, counter-clockwise. Offered, not used by the program.
  void SetFontAngle(TCanvas* Canvas, int angle);

  std::int32_t BmpCount;
  AnsiString PalFileName;
  TBitmap** Bmp;
  LOGPALETTE** LogPal;
  std::uint8_t*** ScanTable;
  PALETTEENTRY PalTable[256];

 private:
  void Create(int count);

  // The owners of what the public arrays point at: whatever a failed
  // construction had made is freed with them.
  std::unique_ptr<TBitmap*[]> bmpArray_;
  std::unique_ptr<LOGPALETTE*[]> logPalArray_;
  std::unique_ptr<std::uint8_t**[]> scanTableArray_;
  std::vector<std::unique_ptr<TBitmap>> bitmaps_;
  std::vector<std::unique_ptr<LOGPALETTE>> logPalettes_;
  std::vector<std::unique_ptr<std::uint8_t*[]>> scanTables_;
};

namespace Ximage3 {
// Registers TXImage3 on the design environment's component palette. Offered, not used by the program.
void Register();
}  // namespace Ximage3
