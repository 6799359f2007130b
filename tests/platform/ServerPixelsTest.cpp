/*
 * Checks which colour masks are accepted as a server pixel format, and how rows of RGB bytes are
 * widened by a whole scale and stored. FromMasks yields an optional-like result that tests false
 * for masks it rejects; ConvertScaledRow needs the format inside it, while ScaleRgbRow keeps plain
 * RGB and needs none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ServerPixels.h"

namespace {

TEST(ServerPixelFormat, RejectsMasksThatAreNoTrueColourLayout) {
  EXPECT_FALSE(TServerPixelFormat::FromMasks(0xFF0000, 0xFF00, 0xFF, 8, false)) << "8 bits a pixel";
  EXPECT_FALSE(TServerPixelFormat::FromMasks(0xFF0000, 0xFF00, 0, 32, false)) << "no blue";
  // Red has bits 12 to 15 and 20 to 23 and overlaps neither other mask, so the gap alone is the
  // reason to reject it.
  EXPECT_FALSE(TServerPixelFormat::FromMasks(0xF0F000, 0xF00, 0xFF, 32, false)) << "red in two runs";
  EXPECT_FALSE(TServerPixelFormat::FromMasks(0x3FF00000, 0xFFC00, 0x3FF, 32, false)) << "10-bit channels";
  EXPECT_FALSE(TServerPixelFormat::FromMasks(0xFF0000, 0xFF0000, 0xFF, 32, false)) << "overlapping channels";
  // Red covers bits 15 to 19, but a 16-bit pixel ends at bit 15. The accepted masks below differ
  // only in red, moved to bits 11 to 15.
  EXPECT_FALSE(TServerPixelFormat::FromMasks(0xF8000, 0x7E0, 0x1F, 16, false)) << "red past 16 bits";
  EXPECT_TRUE(TServerPixelFormat::FromMasks(0xF800, 0x7E0, 0x1F, 16, false));
}

struct RowCase {
  const char* name;
  unsigned long red, green, blue;
  int bitsPerPixel;
  bool mostSignificantFirst;
  std::vector<std::uint8_t> pixelOfRgb;  // the stored bytes of (0x12, 0x80, 0xFF)
};

// Found by GoogleTest through the argument's namespace, so a failure prints the case's name.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class ConvertScaledRowTest : public ::testing::TestWithParam<RowCase> {};

// Two pixels, (0x12, 0x80, 0xFF) and black, each repeated three times.
TEST_P(ConvertScaledRowTest, StoresEachPixelInTheServersLayoutScaleTimes) {
  const RowCase& c = GetParam();
  const auto format = TServerPixelFormat::FromMasks(c.red, c.green, c.blue, c.bitsPerPixel, c.mostSignificantFirst);
  // Must stop the test on failure, since the format is dereferenced below.
  ASSERT_TRUE(format);
  const std::uint8_t rgb[] = {0x12, 0x80, 0xFF, 0, 0, 0};
  const int bytes = c.bitsPerPixel / 8;
  // One guard byte past the row shows nothing is written beyond it.
  std::vector<std::uint8_t> out(6 * bytes + 1, 0xAA);
  ConvertScaledRow(rgb, 2, 3, *format, out.data());
  std::vector<std::uint8_t> expected;
  for (int k = 0; k < 3; ++k) expected.insert(expected.end(), c.pixelOfRgb.begin(), c.pixelOfRgb.end());
  // Black is zero bytes in each of these layouts, the unused byte of 32-bit pixels included; at 16
  // bits this adds 3 * 2 = 6 zeros.
  expected.insert(expected.end(), 3 * bytes, 0);
  expected.push_back(0xAA);
  EXPECT_EQ(out, expected);
}

// Cases that differ only in byte order expect reversed bytes: the word 0x001280FF is stored as FF
// 80 12 00 or as 00 12 80 FF.
INSTANTIATE_TEST_SUITE_P(Layouts, ConvertScaledRowTest,
                         ::testing::Values(
                             // 0x00RRGGBB in little-endian words, as a 24-bit server on a PC stores it.
                             RowCase{"Xrgb32Lsb", 0xFF0000, 0xFF00, 0xFF, 32, false, {0xFF, 0x80, 0x12, 0x00}},
                             RowCase{"Xrgb32Msb", 0xFF0000, 0xFF00, 0xFF, 32, true, {0x00, 0x12, 0x80, 0xFF}},
                             RowCase{"Xbgr32Lsb", 0xFF, 0xFF00, 0xFF0000, 32, false, {0x12, 0x80, 0xFF, 0x00}},
                             RowCase{"Rgb24Lsb", 0xFF0000, 0xFF00, 0xFF, 24, false, {0xFF, 0x80, 0x12}},
                             // 5-6-5: red 0x12 >> 3 = 2, green 0x80 >> 2 = 32, blue 0xFF >> 3 = 31: 0x141F.
                             RowCase{"Rgb565Lsb", 0xF800, 0x7E0, 0x1F, 16, false, {0x1F, 0x14}},
                             RowCase{"Rgb565Msb", 0xF800, 0x7E0, 0x1F, 16, true, {0x14, 0x1F}}),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(ScaleRgbRow, RepeatsEveryPixelScaleTimes) {
  const std::uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
  // Two pixels of 3 bytes, each repeated twice, fill 12 bytes; the 13th must keep its mark.
  std::vector<std::uint8_t> out(13, 0xAA);
  ScaleRgbRow(rgb, 2, 2, out.data());
  EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6, 0xAA}));
}

}  // namespace
