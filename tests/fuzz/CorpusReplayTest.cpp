// Every saved fuzzing input replays as a regression case of the palette rule.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/PaletteLoadProperty.h"

namespace {

namespace fs = std::filesystem;

TEST(PaletteFuzzCorpus, EverySavedInputLoadsByThePaletteRule) {
  int replayed = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(PALETTE_FUZZ_CORPUS)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // Stream buffer iterators take the bytes raw; formatted reading would skip whitespace bytes.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An EXPECT, so one failing input does not hide the ones after it.
    EXPECT_EQ(CheckPaletteLoad(bytes.data(), bytes.size()), "") << entry.path().filename();
    ++replayed;
  }
  // Without this check an empty folder would pass with nothing tested.
  EXPECT_GT(replayed, 0) << "no saved inputs in " << PALETTE_FUZZ_CORPUS;
}

}  // namespace
