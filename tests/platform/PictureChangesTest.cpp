// What a picture reports as changed after drawing a bitmap: the rows and the
// columns the window has to be sent again.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ImagePicture.h"

namespace {

LOGPALETTE Ramp() {
  LOGPALETTE log{};
  log.palVersion = 0x300;
  log.palNumEntries = 256;
  for (int i = 0; i < 256; ++i) log.palPalEntry[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
  return log;
}

// An 80 x 6 indexed bitmap drawn at (8, 2) on a 100 x 10 picture: 80 columns
// are one 64-pixel block and a 16-pixel tail, and its chunks are the picture's.
class PictureChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    bitmap.PixelFormat = pf8bit;
    bitmap.Width = kWidth;
    bitmap.Height = kHeight;
    LOGPALETTE log = Ramp();
    bitmap.Palette = CreatePalette(&log);
    picture.DrawBitmap(kLeft, kTop, bitmap);
  }
  // Rows of the picture with a change, as a bit set.
  unsigned ChangedRows() const {
    unsigned rows = 0;
    for (int row = 0; row < picture.Height(); ++row)
      if (picture.ChangedSpan(row).left < picture.ChangedSpan(row).right) rows |= 1u << row;
    return rows;
  }

  static constexpr int kWidth = 80, kHeight = 6, kLeft = 8, kTop = 2;
  TBitmap bitmap;
  TImagePicture picture{100, 10, TRgb{0, 0, 0}};
};

TEST_F(PictureChanges, FirstDrawingChangesTheWholeBitmapArea) {
  EXPECT_TRUE(picture.Changed());
  EXPECT_EQ(ChangedRows(), 0b111111u << kTop);
  for (int row = kTop; row < kTop + kHeight; ++row) {
    EXPECT_EQ(picture.ChangedSpan(row).left, kLeft);
    EXPECT_EQ(picture.ChangedSpan(row).right, kLeft + kWidth);
  }
  picture.ForgetChanges();
  EXPECT_FALSE(picture.Changed());
  EXPECT_EQ(ChangedRows(), 0u);
}

TEST_F(PictureChanges, SameBitmapAgainChangesNothing) {
  picture.ForgetChanges();
  picture.DrawBitmap(kLeft, kTop, bitmap);
  EXPECT_FALSE(picture.Changed());
  EXPECT_EQ(ChangedRows(), 0u);
}

// One pixel changed: its row alone, in a span of at most one 8-pixel chunk
// that holds it, wherever in the row it lies (block or tail).
TEST_F(PictureChanges, OnePixelChangesOnlyItsRowAndChunk) {
  for (int x : {0, 5, 7, 8, 63, 64, 70, 79}) {
    SCOPED_TRACE(x);
    picture.ForgetChanges();
    bitmap.ScanLine[4][x] = static_cast<std::uint8_t>(bitmap.ScanLine[4][x] + 1);
    picture.DrawBitmap(kLeft, kTop, bitmap);
    EXPECT_EQ(ChangedRows(), 1u << (kTop + 4));
    const TImagePicture::TRowSpan span = picture.ChangedSpan(kTop + 4);
    EXPECT_LE(span.left, kLeft + x);
    EXPECT_GT(span.right, kLeft + x);
    EXPECT_LE(span.right - span.left, 8);
    EXPECT_EQ(picture.Pixel(kLeft + x, kTop + 4), bitmap.PixelColor(x, 4));
  }
}

TEST_F(PictureChanges, ChangesAddUpUntilForgotten) {
  picture.ForgetChanges();
  bitmap.ScanLine[0][1] = 9;
  picture.DrawBitmap(kLeft, kTop, bitmap);
  bitmap.ScanLine[0][75] = 9;
  bitmap.ScanLine[5][40] = 9;
  picture.DrawBitmap(kLeft, kTop, bitmap);
  EXPECT_EQ(ChangedRows(), (1u << kTop) | (1u << (kTop + 5)));
  EXPECT_LE(picture.ChangedSpan(kTop).left, kLeft + 1);
  EXPECT_GT(picture.ChangedSpan(kTop).right, kLeft + 75);
}

// Changes far apart in one row are separate runs of chunks: what lies
// between them is not converted and sent again.
TEST_F(PictureChanges, ChangesFarApartAreSeparateRuns) {
  picture.ForgetChanges();
  bitmap.ScanLine[3][2] = 9;
  bitmap.ScanLine[3][60] = 9;
  bitmap.ScanLine[3][61] = 9;
  picture.DrawBitmap(kLeft, kTop, bitmap);
  std::vector<std::pair<int, int>> runs;
  picture.ForEachChangedRun(kTop + 3, [&](int left, int right) { runs.emplace_back(left, right); });
  // Picture columns 10 and 68, 69: chunks [8, 16) and [64, 72).
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{8, 16}, {64, 72}}));
}

// A row of more than 64 chunks keeps its bits in several words.
TEST(PictureChangesWide, RunsCrossWordBoundaries) {
  TBitmap wide;
  wide.PixelFormat = pf8bit;
  wide.Width = 1100;
  wide.Height = 1;
  LOGPALETTE log = Ramp();
  wide.Palette = CreatePalette(&log);
  TImagePicture picture(1100, 1, TRgb{0, 0, 0});
  picture.DrawBitmap(0, 0, wide);
  picture.ForgetChanges();
  for (int x : {500, 508, 516, 1099}) wide.ScanLine[0][x] = 3;
  picture.DrawBitmap(0, 0, wide);
  std::vector<std::pair<int, int>> runs;
  picture.ForEachChangedRun(0, [&](int left, int right) { runs.emplace_back(left, right); });
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{496, 520}, {1096, 1100}}));
}

TEST_F(PictureChanges, NewPaletteChangesEveryPixel) {
  picture.ForgetChanges();
  LOGPALETTE log = Ramp();
  log.palPalEntry[0] = {1, 2, 3, 0};
  bitmap.Palette = CreatePalette(&log);
  picture.DrawBitmap(kLeft, kTop, bitmap);
  EXPECT_EQ(ChangedRows(), 0b111111u << kTop);
  EXPECT_EQ(picture.ChangedSpan(kTop).left, kLeft);
  EXPECT_EQ(picture.ChangedSpan(kTop).right, kLeft + kWidth);
}

TEST_F(PictureChanges, PartOutsideThePictureIsNotReported) {
  TImagePicture small(50, 4, TRgb{0, 0, 0});
  small.DrawBitmap(-10, 1, bitmap);
  EXPECT_EQ(small.ChangedSpan(0).right, 0) << "row above the bitmap";
  for (int row = 1; row < 4; ++row) {
    EXPECT_EQ(small.ChangedSpan(row).left, 0);
    EXPECT_EQ(small.ChangedSpan(row).right, 50);
  }
}

}  // namespace
