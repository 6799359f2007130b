/*
 * Tests the image component from its buffers to the visible picture. The usual path is to fill
 * PalTable, install it with AssignPalette, size a buffer with ResizeBmp, write palette indices
 * through ScanTable, and draw the bitmap on the Canvas. PicturePixel then reads back the resulting
 * colours. Table row 0 is the bottom of the image while picture row 0 is the top, so the expected
 * coordinates are flipped vertically.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ximage/Ximage3.h"

namespace {

// Takes the array by reference, so its length of 256 is part of the type and a table of another
// size would not compile.
bool AllZero(const PALETTEENTRY (&table)[256]) {
  for (const PALETTEENTRY& e : table)
    if (e.peRed || e.peGreen || e.peBlue || e.peFlags) return false;
  return true;
}

}  // namespace

TEST(Ximage3, ConstructionGivesEmptyBuffersAndAZeroPaletteTable) {
  struct Case {
    int count;  // 0: the owner-only constructor
    int expected;
  };
  // Without a count the component gets three buffers; otherwise it gets as many as asked for.
  for (Case c : {Case{0, 3}, Case{5, 5}, Case{1, 1}}) {
    TComponent owner(nullptr);
    // Not deleted here: the owner lives on the stack and frees the component at the end of each
    // pass.
    auto* image = c.count ? new TXImage3(&owner, c.count) : new TXImage3(&owner);
    EXPECT_EQ(image->BmpCount, c.expected);
    EXPECT_TRUE(image->PalFileName.empty());
    EXPECT_TRUE(AllZero(image->PalTable));
    for (int k = 0; k < image->BmpCount; ++k) {
      EXPECT_EQ(int(image->Bmp[k]->Width), 0);
      EXPECT_EQ(int(image->Bmp[k]->Height), 0);
      EXPECT_EQ(TPixelFormat(image->Bmp[k]->PixelFormat), pf8bit);
      // A palette already exists before the first AssignPalette call.
      EXPECT_NE(HPALETTE(image->Bmp[k]->Palette), nullptr);
      // 0x300 is the version value Windows defines for a LOGPALETTE.
      EXPECT_EQ(image->LogPal[k]->palVersion, 0x300);
      EXPECT_EQ(image->LogPal[k]->palNumEntries, 256);
    }
    EXPECT_EQ(owner.ComponentCount(), 1) << "the owner frees the component";
  }
}

TEST(Ximage3, ResizeRoundsUpAndBuildsTheTableBottomRowFirst) {
  struct Case {
    int width, height, roundedWidth, roundedHeight;
  };
  // Widths go up to a multiple of 8 and heights to a multiple of 2: 601 by 401 becomes 608 by 402.
  // Sizes that already fit stay as they are, and 0 by 0 stays empty.
  const Case cases[] = {{600, 400, 600, 400}, {601, 401, 608, 402}, {1, 1, 8, 2}, {0, 0, 0, 0}, {8, 2, 8, 2}};
  for (const Case& c : cases) {
    TXImage3 image(nullptr);
    image.AssignPalette(1);
    image.ResizeBmp(1, c.width, c.height);
    TBitmap& bitmap = *image.Bmp[1];
    ASSERT_EQ(int(bitmap.Width), c.roundedWidth);
    ASSERT_EQ(int(bitmap.Height), c.roundedHeight);
    std::uint8_t** table = image.ScanTable[1];
    for (int y = 0; y < c.roundedHeight; ++y) {
      // ScanLine counts from the top and the table from the bottom, so with 402 rows table[0] is
      // ScanLine[401].
      EXPECT_EQ(table[y], bitmap.ScanLine[c.roundedHeight - 1 - y]) << "entry " << y;
      // A width divisible by 8 needs no padding at one byte per pixel. This is what lets other
      // tests fill a whole buffer with one fill_n from table[0].
      EXPECT_EQ(table[y], table[0] + y * c.roundedWidth) << "rows lie exactly the width apart";
    }
    // The whole block is writable through the table (ASan checks the bounds).
    if (c.roundedHeight) table[c.roundedHeight - 1][c.roundedWidth - 1] = 1;
  }
}

TEST(Ximage3, AssignPaletteInstallsTheTableWithFlagsZero) {
  TXImage3 image(nullptr);
  // Red rises while green falls, so exchanged channels or shifted entries would show. The flags
  // start at 7 to prove that they are cleared on the way.
  for (int i = 0; i < 256; ++i) image.PalTable[i] = {BYTE(i), BYTE(255 - i), 0, 7};
  image.AssignPalette(0);
  HPALETTE palette = image.Bmp[0]->Palette;
  ASSERT_EQ(palette->Count, 256);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(palette->Entries[i].peRed, i);
    EXPECT_EQ(palette->Entries[i].peGreen, 255 - i);
    EXPECT_EQ(palette->Entries[i].peFlags, 0);
    EXPECT_EQ(image.LogPal[0]->palPalEntry[i].peFlags, 0);
  }
  // The zero flags belong to the installed copy only.
  EXPECT_EQ(image.PalTable[9].peFlags, 7) << "the table itself keeps its flags";
}

TEST(Ximage3, ShowingABufferColoursThePictureThroughItsPalette) {
  TXImage3 image(nullptr);
  image.Width = 16;
  image.Height = 4;
  image.PalTable[5] = {10, 20, 30, 0};
  image.AssignPalette(0);
  image.ResizeBmp(0, 16, 4);
  // Index 0 has an all-zero entry in PalTable, so the background is expected to be black.
  std::fill_n(image.ScanTable[0][0], 16 * 4, 0);
  image.ScanTable[0][0][0] = 5;         // bottom-left
  image.PalTable[5] = {99, 99, 99, 0};  // not installed until the next AssignPalette
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  ASSERT_EQ(image.PictureWidth(), 16);
  ASSERT_EQ(image.PictureHeight(), 4);
  // Table row 0 of a 4-row image is picture row 3. The colour is the one installed by
  // AssignPalette, not the later 99s.
  EXPECT_EQ(image.PicturePixel(0, 3), (TRgb{10, 20, 30}));
  EXPECT_EQ(image.PicturePixel(0, 0), (TRgb{0, 0, 0}));
}

TEST(Ximage3, ThePictureTakesTheControlsSizeAtTheCanvassFirstUse) {
  TXImage3 image(nullptr);
  image.Width = 600;
  image.Height = 400;
  (void)image.Canvas->Brush;
  // The canvas has been used by now, so the picture keeps its width of 600 although the control
  // shrinks.
  image.Width = 105;
  EXPECT_EQ(image.PictureWidth(), 600);
  EXPECT_EQ(image.PictureHeight(), 400);
}

TEST(Ximage3, ShowingAgainShowsEveryChangeOfPixelsOrPalette) {
  TXImage3 image(nullptr);
  image.Width = 24;
  image.Height = 4;
  image.PalTable[1] = {200, 0, 0, 0};
  image.PalTable[2] = {0, 200, 0, 0};
  // Both buffers get the same indices and the same palette here; the last step of the test depends
  // on it.
  for (int k : {0, 1}) {
    image.AssignPalette(k);
    image.ResizeBmp(k, 24, 4);
    std::fill_n(image.ScanTable[k][0], 24 * 4, 1);
  }
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  EXPECT_EQ(image.PicturePixel(23, 0), (TRgb{200, 0, 0}));
  // One changed pixel in each 8-pixel chunk position, first and last column included.
  for (int x : {0, 9, 23}) image.ScanTable[0][3][x] = 2;
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  // Table row 3 is the top row, hence y = 0.
  for (int x : {0, 9, 23}) EXPECT_EQ(image.PicturePixel(x, 0), (TRgb{0, 200, 0})) << x;
  // A neighbour of a changed pixel in the same group of 8 must keep its colour.
  EXPECT_EQ(image.PicturePixel(1, 0), (TRgb{200, 0, 0}));
  // A new palette recolours unchanged pixels too.
  image.PalTable[1] = {0, 0, 200, 0};
  image.AssignPalette(0);
  image.ResizeBmp(0, 24, 4);
  std::fill_n(image.ScanTable[0][0], 24 * 4, 1);
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  // The index at this place has been 1 all along, so only the new palette can turn it from red to
  // blue.
  EXPECT_EQ(image.PicturePixel(5, 2), (TRgb{0, 0, 200}));
  // This pixel held index 2 before the refill, so both its index and its colour entry have
  // changed.
  EXPECT_EQ(image.PicturePixel(9, 0), (TRgb{0, 0, 200}));
  // Another bitmap at the same place is converted whole.
  image.Canvas->Draw(0, 0, image.Bmp[1]);
  // Both buffers now hold index 1 everywhere, but buffer 1 still has the red palette. Comparing
  // indices alone would leave the blue pixels of buffer 0 in place.
  EXPECT_EQ(image.PicturePixel(5, 2), (TRgb{200, 0, 0}));
}

TEST(Ximage3, ShowingAgainFindsChangesAnywhereInAWideRow) {
  // 200 pixels: three 64-pixel blocks and a tail of eight.
  TXImage3 image(nullptr);
  image.Width = 200;
  image.Height = 2;
  image.PalTable[1] = {10, 10, 10, 0};
  image.PalTable[2] = {250, 250, 250, 0};
  image.AssignPalette(0);
  image.ResizeBmp(0, 200, 2);
  std::fill_n(image.ScanTable[0][0], 200 * 2, 1);
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  // Covers the first and last column, both sides of the boundaries at 64 and 192, and places
  // inside the blocks. Each block and the tail contain at least one change.
  const int changed[] = {0, 7, 63, 64, 130, 191, 192, 199};
  for (int x : changed) image.ScanTable[0][1][x] = 2;
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  for (int x = 0; x < 200; ++x) {
    // Every column is checked, so a change that is missed and a neighbour recoloured by mistake
    // both fail.
    const bool isChanged = std::find(std::begin(changed), std::end(changed), x) != std::end(changed);
    EXPECT_EQ(image.PicturePixel(x, 0), isChanged ? (TRgb{250, 250, 250}) : (TRgb{10, 10, 10})) << x;
    // The bottom row was not touched and must keep its colour while the row above it changes.
    EXPECT_EQ(image.PicturePixel(x, 1), (TRgb{10, 10, 10})) << x;
  }
  // And back: the picture follows every change, not only the first.
  for (int x : changed) image.ScanTable[0][1][x] = 1;
  image.Canvas->Draw(0, 0, image.Bmp[0]);
  for (int x : changed) EXPECT_EQ(image.PicturePixel(x, 0), (TRgb{10, 10, 10})) << x;
}
