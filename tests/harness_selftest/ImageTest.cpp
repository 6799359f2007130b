// Reading pictures back: the PPM that ImageMagick writes and the pixel accessor.
#include "testkit/harness/GuiTest.h"

namespace guitest {
namespace {

TEST(Image, ParsesBinaryPpmWithCommentsRowByRow) {
  const std::string ppm = std::string("P6\n# made by hand\n2 2\n255\n") + std::string("\x01\x02\x03\xff\x00\x80", 6) +
                          std::string("\x10\x20\x30\x00\x00\x00", 6);
  const Image image = Image::parsePpm(ppm);
  ASSERT_EQ(image.width(), 2);
  ASSERT_EQ(image.height(), 2);
  EXPECT_EQ(image.pixel(0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(image.pixel(1, 0), (Rgb{255, 0, 128}));
  EXPECT_EQ(image.pixel(0, 1), (Rgb{16, 32, 48}));
  EXPECT_EQ(image.pixel(1, 1), (Rgb{0, 0, 0}));
  EXPECT_THROW(image.pixel(2, 0), std::out_of_range);
  EXPECT_THROW(image.pixel(0, -1), std::out_of_range);
}

TEST(Image, RejectsWhatItCannotRead) {
  EXPECT_THROW(Image::parsePpm("P3\n1 1\n255\n0 0 0\n"), HarnessError);                  // ASCII PPM
  EXPECT_THROW(Image::parsePpm("P6\n1 1\n65535\n\0\0\0\0\0\0"), HarnessError);           // 16-bit samples
  EXPECT_THROW(Image::parsePpm(std::string("P6\n2 1\n255\n\1\2\3", 14)), HarnessError);  // short raster
}

TEST(Image, WritesWhatItReads) {
  const Image original(2, 1, {{9, 8, 7}, {0, 255, 0}});
  const auto path = artifactsDirForCurrentTest() / "round.ppm";
  std::filesystem::create_directories(path.parent_path());
  original.writePpm(path);
  const Image back = Image::readPpm(path);
  EXPECT_EQ(back.pixel(0, 0), (Rgb{9, 8, 7}));
  EXPECT_EQ(back.pixel(1, 0), (Rgb{0, 255, 0}));
}

TEST(Image, PartCopiesTheRegionRowByRowAndRefusesOneOutside) {
  const Image image(3, 2, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
  const Image part = image.part(1, 0, 2, 2);
  ASSERT_EQ(part.width(), 2);
  ASSERT_EQ(part.height(), 2);
  EXPECT_EQ(part.pixel(0, 0), (Rgb{2, 0, 0}));
  EXPECT_EQ(part.pixel(1, 1), (Rgb{6, 0, 0}));
  EXPECT_THROW(image.part(2, 0, 2, 1), std::out_of_range);
  EXPECT_THROW(image.part(0, 1, 1, 2), std::out_of_range);
  EXPECT_THROW(image.part(-1, 0, 1, 1), std::out_of_range);
}

TEST(Image, CountDifferencesCountsEveryDifferingPixelAndRefusesOtherSizes) {
  const Image a(2, 2, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  const Image b(2, 2, {{0, 0, 0}, {1, 1, 9}, {2, 2, 2}, {9, 3, 3}});
  EXPECT_EQ(CountDifferences(a, a), 0);
  EXPECT_EQ(CountDifferences(a, b), 2);
  EXPECT_EQ(CountDifferences(b, a), 2);
  EXPECT_THROW(CountDifferences(a, a.part(0, 0, 2, 1)), HarnessError);
  EXPECT_THROW(CountDifferences(a, a.part(0, 0, 1, 2)), HarnessError);
}

}  // namespace
}  // namespace guitest
