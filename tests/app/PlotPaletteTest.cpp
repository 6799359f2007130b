/*
 * Checks the plot's palette in two ways: as a lookup from index to colour, and as a write into a
 * caller's colour table. The lookup is compared with a list written out here, and the write test
 * then uses that lookup for the values it expects. Tables are filled beforehand with values that
 * show whether an entry was touched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "channel/simulator/PlotFrame.h"
#include "platform/Gdi.h"

// The eight colours the plot is drawn with; the palette's other entries stay black.
TEST(PlotPalette, EightEntriesAndBlackEverywhereElse) {
  const std::map<int, plot::TColour> named = {
      {0, {0, 0, 0}},      {2, {0, 128, 0}},  {8, {128, 128, 128}}, {10, {0, 255, 0}},
      {11, {0, 255, 255}}, {12, {255, 0, 0}}, {14, {255, 255, 0}},  {15, {255, 255, 255}},
  };
  for (int index = 0; index < 256; ++index) {
    const auto entry = named.find(index);
    const plot::TColour want = entry == named.end() ? plot::TColour{0, 0, 0} : entry->second;
    const plot::TColour got = plot::ColourOf(index);
    EXPECT_TRUE(got == want) << "entry " << index << ": " << int(got.red) << "," << int(got.green) << ","
                             << int(got.blue);
  }
  // Equal sizes rule out an index listed twice, which the lookup loop alone would not show.
  EXPECT_EQ(std::size(plot::kPalette), named.size()) << "each index written once";
}

// The image's table and a plain colour table both get the eight colours (an
// image's flags byte 0); every other entry keeps what it held.
TEST(PlotPalette, WritingATableSetsTheEightEntriesOnly) {
  // The four values differ from each other, and the flags start at 9, so a written entry must show
  // its flags cleared to 0 while an untouched one keeps the 9.
  constexpr PALETTEENTRY kHeld = {7, 77, 177, 9};
  PALETTEENTRY image[256];
  std::fill(std::begin(image), std::end(image), kHeld);
  plot::WritePalette(image);
  struct TRgb {
    std::uint8_t red, green, blue;
  };
  // A table type with no flags member, which WritePalette must accept as well.
  std::array<TRgb, 256> plain;
  plain.fill({5, 6, 7});
  plot::WritePalette(plain);

  std::array<bool, 256> named{};
  for (const plot::TPaletteEntry& entry : plot::kPalette) named[entry.index] = true;
  for (int index = 0; index < 256; ++index) {
    const PALETTEENTRY& got = image[index];
    const PALETTEENTRY want = named[index] ? PALETTEENTRY{plot::ColourOf(index).red, plot::ColourOf(index).green,
                                                          plot::ColourOf(index).blue, 0}
                                           : kHeld;
    // PALETTEENTRY has no comparison of its own, so its fields are compared as arrays. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::array{got.peRed, got.peGreen, got.peBlue, got.peFlags}),
              (std::array{want.peRed, want.peGreen, want.peBlue, want.peFlags}))
        << "image entry " << index;
    const plot::TColour wantPlain = named[index] ? plot::ColourOf(index) : plot::TColour{5, 6, 7};
    EXPECT_TRUE((plot::TColour{plain[index].red, plain[index].green, plain[index].blue} == wantPlain))
        << "plain entry " << index;
  }
}
