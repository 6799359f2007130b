/*
 * Each test gives an 8-bit bitmap its format and size, then uses ScanLine pointers to see how the
 * rows lie in memory and which later assignments leave them in place. GreyRamp describes a palette
 * that CreatePalette turns into a handle. A handle assigned to a bitmap is released by the bitmap,
 * while one that stays outside has to go through DeleteObject.
 */
#include <gtest/gtest.h>

#include "platform/Graphics.h"

namespace {

LOGPALETTE GreyRamp() {
  LOGPALETTE log{};
  log.palVersion = 0x300;
  log.palNumEntries = 256;
  // Blue runs against red and green so that a swapped channel shows: entry 77 is 77, 77, 178, and
  // entry 3 has blue 252.
  for (int i = 0; i < 256; ++i) log.palPalEntry[i] = {BYTE(i), BYTE(i), BYTE(255 - i), 9};
  return log;
}

}  // namespace

TEST(Bitmap, RowsAreOneBlockBottomRowFirst) {
  TBitmap bitmap;
  bitmap.PixelFormat = pf8bit;
  bitmap.Width = 600;
  bitmap.Height = 400;
  EXPECT_EQ(int(bitmap.Width), 600);
  EXPECT_EQ(int(bitmap.Height), 400);
  std::uint8_t* bottom = bitmap.ScanLine[399];
  std::uint8_t* top = bitmap.ScanLine[0];
  // Row 0 has the highest address, 399 rows of 600 bytes above row 399; 600 divides by four, so no
  // padding enters.
  EXPECT_EQ(top - bottom, 399 * 600);
  EXPECT_EQ(bitmap.ScanLine[398] - bottom, 600);
  EXPECT_THROW(bitmap.ScanLine[400], EInvalidGraphicOperation);
}

TEST(Bitmap, OddWidthsKeepFourByteAlignedRows) {
  TBitmap bitmap;
  bitmap.PixelFormat = pf8bit;
  bitmap.Width = 5;
  bitmap.Height = 2;
  // Five one-byte pixels are padded to eight bytes.
  EXPECT_EQ(bitmap.ScanLine[0] - bitmap.ScanLine[1], 8);
}

TEST(Bitmap, InstallingAPaletteTakesOwnershipAndKeepsThePixelsInPlace) {
  TBitmap bitmap;
  bitmap.PixelFormat = pf8bit;
  bitmap.Width = 8;
  bitmap.Height = 2;
  bitmap.ScanLine[1][0] = 77;
  std::uint8_t* before = bitmap.ScanLine[1];
  LOGPALETTE log = GreyRamp();
  HPALETTE palette = CreatePalette(&log);
  bitmap.Palette = palette;
  EXPECT_EQ(HPALETTE(bitmap.Palette), palette);
  EXPECT_EQ(bitmap.ScanLine[1], before);
  EXPECT_EQ(bitmap.ScanLine[1][0], 77);
  EXPECT_EQ(bitmap.PixelColor(0, 1), (TRgb{77, 77, 178}));
  bitmap.Palette = CreatePalette(&log);  // the old handle is released (ASan checks)
}

TEST(Bitmap, SettingTheSameSizeKeepsThePixelMemory) {
  TBitmap bitmap;
  bitmap.PixelFormat = pf8bit;
  bitmap.Width = 16;
  bitmap.Height = 4;
  std::uint8_t* row = bitmap.ScanLine[0];
  bitmap.Width = 16;
  bitmap.Height = 4;
  EXPECT_EQ(bitmap.ScanLine[0], row);
}

TEST(Gdi, CreatePaletteCopiesTheEntries) {
  LOGPALETTE log = GreyRamp();
  HPALETTE palette = CreatePalette(&log);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->Count, 256);
  EXPECT_EQ(palette->Entries[3].peBlue, 252);
  log.palPalEntry[3].peBlue = 0;
  EXPECT_EQ(palette->Entries[3].peBlue, 252);
  DeleteObject(palette);
  log.palVersion = 0x200;
  EXPECT_EQ(CreatePalette(&log), nullptr);
}
