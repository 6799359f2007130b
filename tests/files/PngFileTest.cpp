/*
 * Writes pictures with WritePng and checks them through ReadStoredPng, which returns the stored
 * bytes unconverted, so a change in row order, palette or depth shows. Pixels come from a seeded
 * generator and are the same on each run. The failure tests expect FileWriteError and then an
 * empty folder, so a partial or temporary file left behind fails them too.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <random>
#include <vector>

#include "app/files/AtomicFile.h"
#include "app/files/PngFile.h"
#include "tests/files/FileSizeLimit.h"
#include "tests/files/PngRead.h"
#include "tests/files/ScratchFolder.h"

namespace {

// A picture of w x h pixels of `channels` bytes, rows held top first.
struct Picture {
  int width, height, channels;
  std::vector<std::uint8_t> bytes;
  std::vector<const std::uint8_t*> rows;
  Picture(int w, int h, int c, unsigned seed) : width(w), height(h), channels(c), bytes(std::size_t(w) * h * c) {
    std::mt19937 random(seed);
    // One-channel bytes are palette indices and stay below 16, the size of the palette used with
    // them; colour bytes take the full range.
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random() % (c == 1 ? 16 : 256));
    // The pointers lead into this object's own bytes, so those must not be resized, and a copied
    // Picture would still point at the original's.
    for (int y = 0; y < h; ++y) rows.push_back(bytes.data() + std::size_t(y) * w * c);
  }
  // The image borrows the rows and the palette; both must outlive its use.
  PngImage Image(std::span<const PngColour> palette = {}) const {
    return {.width = width, .height = height, .channels = channels, .rows = rows.data(), .palette = palette};
  }
};

TEST(PngFile, AnIndexedPictureKeepsItsIndicesPaletteAndRowOrder) {
  ScratchFolder folder;
  std::vector<PngColour> palette;
  // Red, green and blue follow different rules, so swapped channels show: entry 1 is 16, 254, 3.
  for (int i = 0; i < 16; ++i) palette.push_back({std::uint8_t(i * 16), std::uint8_t(255 - i), std::uint8_t(i * 3)});
  const Picture picture(7, 5, 1, 1);  // a width that is no multiple of 8
  WritePng(folder / "indexed.png", picture.Image(palette));

  const StoredPng stored = ReadStoredPng(folder / "indexed.png");
  EXPECT_EQ(stored.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(stored.bitDepth, 8);
  ASSERT_EQ(stored.width, 7);
  ASSERT_EQ(stored.height, 5);
  // Three bytes an entry, 48 in all. This is an ASSERT because the loop below indexes that far.
  ASSERT_EQ(stored.palette.size(), 16u * 3);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(stored.palette[3 * i], palette[i].red);
    EXPECT_EQ(stored.palette[3 * i + 1], palette[i].green);
    EXPECT_EQ(stored.palette[3 * i + 2], palette[i].blue);
  }
  EXPECT_EQ(stored.pixels, picture.bytes) << "rows are stored top first, as given";
}

TEST(PngFile, AnRgbPictureKeepsEveryColour) {
  ScratchFolder folder;
  const Picture picture(13, 4, 3, 2);
  WritePng(folder / "rgb.png", picture.Image());
  const StoredPng stored = ReadStoredPng(folder / "rgb.png");
  EXPECT_EQ(stored.colourType, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(stored.bitDepth, 8);
  EXPECT_EQ(stored.pixels, picture.bytes);
}

TEST(PngFile, AWriteThatFailsInsideTheEncoderLeavesNothing) {
  // Noise does not compress: the encoder's own writes hit the limit.
  ScratchFolder folder;
  // 600 x 400 x 3 is 720,000 bytes of noise, far above the limit of 50,000 even after compression.
  const Picture noise(600, 400, 3, 3);
  {
    FileSizeLimit limit(50'000);
    EXPECT_THROW(WritePng(folder / "noise.png", noise.Image()), FileWriteError);
  }
  EXPECT_TRUE(Listing(folder.path()).empty());
}

TEST(PngFile, AReadOnlyFolderIsRefused) {
  ScratchFolder folder;
  ReadOnlyFolder readOnly(folder.path());
  // In a folder that still took new files the write would succeed, and the failure below would say
  // nothing about WritePng.
  ASSERT_TRUE(readOnly.usable()) << "cannot make a folder read-only here";
  const Picture picture(8, 2, 3, 4);
  EXPECT_THROW(WritePng(readOnly.path() / "picture.png", picture.Image()), FileWriteError);
  EXPECT_TRUE(Listing(readOnly.path()).empty());
}

}  // namespace
