// Scanline tables across a palette install: the pixel memory stays in place,
// so drawing through a table built before AssignPalette reaches the buffer the
// control then shows (the sanitizer build catches any write to freed memory).

#include <gtest/gtest.h>

#include <algorithm>

#include "ximage/Ximage3.h"

namespace {

class BufferAcrossPaletteInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    image.Width = 16;
    image.Height = 4;
    image.PalTable[3] = {10, 20, 30, 0};
    image.AssignPalette(0);
    image.ResizeBmp(0, 16, 4);
    std::fill_n(image.ScanTable[0][0], 16 * 4, 3);
  }

  TXImage3 image{nullptr};
};

TEST_F(BufferAcrossPaletteInstall, DrawingThroughTheOldTableLandsInTheShownPicture) {
  std::uint8_t** table = image.ScanTable[0];
  std::uint8_t* bottomRow = table[0];
  image.PalTable[7] = {200, 100, 50, 0};
  image.AssignPalette(0);
  EXPECT_EQ(image.ScanTable[0], table);
  EXPECT_EQ(image.ScanTable[0][0], bottomRow);
  table[0][0] = 7;   // bottom-left
  table[3][15] = 7;  // top-right
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  EXPECT_EQ(image.PicturePixel(0, 3), (TRgb{200, 100, 50}));
  EXPECT_EQ(image.PicturePixel(15, 0), (TRgb{200, 100, 50}));
  EXPECT_EQ(image.PicturePixel(8, 2), (TRgb{10, 20, 30})) << "the pixels drawn before the install are kept";
}

TEST_F(BufferAcrossPaletteInstall, ThePixelsKeepTheirIndicesAndTakeTheNewColours) {
  image.PalTable[3] = {1, 2, 3, 0};
  image.AssignPalette(0);
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  for (auto [x, y] : {std::pair{0, 0}, {15, 3}, {7, 1}}) EXPECT_EQ(image.PicturePixel(x, y), (TRgb{1, 2, 3}));
}

TEST_F(BufferAcrossPaletteInstall, AssignPaletteThenResizeBmpStillGivesAFreshTable) {
  image.AssignPalette(0);
  image.ResizeBmp(0, 24, 6);
  std::uint8_t** table = image.ScanTable[0];
  ASSERT_EQ(int(image.Bmp[0]->Height), 6);
  for (int y = 0; y < 6; ++y) EXPECT_EQ(table[y], image.Bmp[0]->ScanLine[5 - y]);
  std::fill_n(table[0], 24 * 6, 3);  // the whole block is writable
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  EXPECT_EQ(image.PicturePixel(15, 3), (TRgb{10, 20, 30}));
}

}  // namespace
