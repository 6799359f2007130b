// Logical fonts: the LOGFONT record's binary layout, font handles made from
// and read back into records, and TFont taking and giving handles.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "platform/Graphics.h"

namespace {

// Comparing all 60 bytes also covers whatever follows the face name's terminator, which a string
// comparison would miss.
bool SameRecord(const LOGFONT& a, const LOGFONT& b) { return std::memcmp(&a, &b, sizeof(LOGFONT)) == 0; }

LOGFONT Read(HFONT handle) {
  LOGFONT record;
  // Filled with 0xEE so that a byte GetObjectA leaves unwritten cannot pass for a correct zero.
  std::memset(&record, 0xEE, sizeof record);
  EXPECT_EQ(GetObjectA(handle, sizeof record, &record), 60);
  return record;
}

// Every field set, none to its default, and bytes after the face name's end.
LOGFONT Unusual() {
  // Starting from zeros gives the unused end of the face name the same bytes on every call; the
  // tests compare records from separate calls byte by byte.
  LOGFONT lf{};
  lf.lfHeight = -17;
  lf.lfWidth = 7;
  // Escapement and orientation differ on purpose, so a test can tell which of the two a font
  // reports as its Orientation.
  lf.lfEscapement = 900;
  lf.lfOrientation = 450;
  // Neither FW_NORMAL (400) nor FW_BOLD (700): a weight rebuilt from the bold style alone would
  // not come out as 800.
  lf.lfWeight = 800;
  // Any nonzero value means italic, so a copy that tidied 255 into 1 would fail the byte
  // comparison.
  lf.lfItalic = 255;
  lf.lfUnderline = 0;
  lf.lfStrikeOut = 1;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 3;
  lf.lfPitchAndFamily = 0x30 | FIXED_PITCH;
  // 11 letters, the terminator and 4 letters of junk make 16 bytes. A string copy would stop at
  // the terminator and lose the junk.
  std::memcpy(lf.lfFaceName, "Courier New\0junk", 16);
  return lf;
}

TEST(LogFont, HasTheSingleByteWin32Layout) {
  EXPECT_EQ(sizeof(LOGFONT), 60u);
  const std::size_t offsets[] = {
      offsetof(LOGFONT, lfHeight),         offsetof(LOGFONT, lfWidth),         offsetof(LOGFONT, lfEscapement),
      offsetof(LOGFONT, lfOrientation),    offsetof(LOGFONT, lfWeight),        offsetof(LOGFONT, lfItalic),
      offsetof(LOGFONT, lfUnderline),      offsetof(LOGFONT, lfStrikeOut),     offsetof(LOGFONT, lfCharSet),
      offsetof(LOGFONT, lfOutPrecision),   offsetof(LOGFONT, lfClipPrecision), offsetof(LOGFONT, lfQuality),
      offsetof(LOGFONT, lfPitchAndFamily), offsetof(LOGFONT, lfFaceName)};
  // Five 4-byte numbers fill offsets 0 to 19, eight single-byte fields fill 20 to 27, and the
  // 32-byte face name starts at 28, which gives 60 in all.
  const std::size_t expected[] = {0, 4, 8, 12, 16, 20, 21, 22, 23, 24, 25, 26, 27, 28};
  for (std::size_t i = 0; i < std::size(offsets); ++i) EXPECT_EQ(offsets[i], expected[i]) << "field " << i;
}

TEST(FontHandle, KeepsACopyOfTheRecordItWasMadeFrom) {
  LOGFONT record = Unusual();
  HFONT handle = CreateFontIndirectA(&record);
  record.lfHeight = 99;  // the handle has its own copy
  // Compared with a fresh Unusual(), because the local record's height was changed after the
  // handle was made.
  EXPECT_TRUE(SameRecord(Read(handle), Unusual()));
  DeleteObject(handle);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST(FontHandle, GetObjectCopiesAtMostTheBytesAskedFor) {
  const LOGFONT record = Unusual();
  HFONT handle = CreateFontIndirectA(&record);
  unsigned char buffer[64];
  std::memset(buffer, 0xEE, sizeof buffer);
  // Eight bytes are just the height and the width; the 0xEE still at offset 8 shows that the copy
  // stopped there.
  EXPECT_EQ(GetObjectA(handle, 8, buffer), 8);
  EXPECT_EQ(std::memcmp(buffer, &record, 8), 0);
  EXPECT_EQ(buffer[8], 0xEE);
  EXPECT_EQ(GetObjectA(handle, sizeof buffer, buffer), 60) << "never more than the record";
  EXPECT_EQ(buffer[60], 0xEE);
  EXPECT_EQ(GetObjectA(handle, 0, buffer), 0);
  EXPECT_EQ(GetObjectA(handle, 60, nullptr), 60) << "the size a caller needs";
  EXPECT_EQ(GetObjectA(nullptr, 60, buffer), 0);
  DeleteObject(handle);
}

TEST(FontHandle, AFontsHandleDescribesItsFields) {
  TFont font;
  LOGFONT lf = Read(font.Handle);
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  // Each cast reads the property again, so this compares the results of two separate reads.
  EXPECT_EQ(HFONT(font.Handle), HFONT(font.Handle)) << "one handle while nothing changes";

  font.Name = "Courier New";
  font.Height = -20;
  font.Style = fsBold | fsItalic | fsUnderline;
  font.Charset = ANSI_CHARSET;
  font.Pitch = fpFixed;
  font.Orientation = 450;
  // Read again after the changes: the handle must describe the new fields, not those it had at the
  // first read.
  lf = Read(font.Handle);
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfStrikeOut, 0);
  EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
  // The pitch sits in the low two bits; the mask drops the family bits above them.
  EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH);
  // A font has a single angle, so 450 goes into both escapement and orientation.
  EXPECT_EQ(lf.lfEscapement, 450);
  EXPECT_EQ(lf.lfOrientation, 450);
  EXPECT_STREQ(lf.lfFaceName, "Courier New");
}

TEST(FontHandle, ATakenHandleSetsTheFieldsAndStaysTheFontsHandle) {
  const LOGFONT record = Unusual();
  TFont font;
  font.Color = clWhite;
  HFONT handle = CreateFontIndirectA(&record);
  // From here the handle is the font's, which is why this test does not delete it as the earlier
  // ones do.
  font.Handle = handle;
  EXPECT_EQ(font.Name, "Courier New");
  EXPECT_EQ(font.Height, -17);
  // Weight 800 counts as bold, the 255 as italic and the 1 as struck out; underline was 0.
  EXPECT_EQ(font.Style, TFontStyles(fsBold | fsItalic | fsStrikeOut));
  EXPECT_EQ(font.Charset, ANSI_CHARSET);
  EXPECT_EQ(font.Pitch, fpFixed);
  EXPECT_EQ(font.Orientation, 900) << "the escapement";
  EXPECT_EQ(font.Color, clWhite) << "a logical font has no colour";
  EXPECT_EQ(HFONT(font.Handle), handle);
  EXPECT_TRUE(SameRecord(Read(font.Handle), record));
}

TEST(FontHandle, ChangingAFieldKeepsWhatOnlyTheHandleKnew) {
  const LOGFONT record = Unusual();
  TFont font;
  font.Handle = CreateFontIndirectA(&record);
  font.Height = -30;
  LOGFONT expected = record;
  expected.lfHeight = -30;
  EXPECT_TRUE(SameRecord(Read(font.Handle), expected)) << "width, weight 800, precisions, quality, family kept";

  // One assignment has to clear both angles, which were 900 and 450 in the record.
  font.Orientation = 0;
  // Dropping the bold style takes the weight from 800 to FW_NORMAL, while the width of 7, which no
  // property set here describes, stays.
  font.Style = 0;
  const LOGFONT lf = Read(font.Handle);
  EXPECT_EQ(lf.lfEscapement, 0);
  EXPECT_EQ(lf.lfOrientation, 0);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(lf.lfItalic, 0);
  EXPECT_EQ(lf.lfStrikeOut, 0);
  EXPECT_EQ(lf.lfWidth, 7);
}

TEST(FontHandle, AssignCopiesTheDescriptionIntoANewHandle) {
  const LOGFONT record = Unusual();
  TFont source, copy;
  source.Handle = CreateFontIndirectA(&record);
  source.Color = clWhite;
  copy.Assign(source);
  EXPECT_EQ(copy.Name, "Courier New");
  EXPECT_EQ(copy.Orientation, 900);
  EXPECT_EQ(copy.Color, clWhite);
  EXPECT_NE(HFONT(copy.Handle), HFONT(source.Handle)) << "each font owns its own handle";
  // The handles differ but their records match to the last byte, including fields such as width
  // and quality that were set only through the source's handle.
  EXPECT_TRUE(SameRecord(Read(copy.Handle), Read(source.Handle)));
}

}  // namespace
