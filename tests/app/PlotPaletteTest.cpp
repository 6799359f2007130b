#include <gtest/gtest.h>

#include <map>

#include "channel/PlotFrame.h"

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
  EXPECT_EQ(std::size(plot::kPalette), named.size()) << "each index written once";
}
