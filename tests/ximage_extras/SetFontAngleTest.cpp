// SetFontAngle turns a canvas's font: escapement and orientation become the
// angle, output precision outline-only, and everything else stays, so text
// drawn afterwards has the angle in the same face and size.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ximage/Ximage3.h"

namespace {

// Keeps the font each text was drawn with.
class RecordingSurface : public TCanvasSurface {
 public:
  struct Drawn {
    AnsiString name;
    int height;
    TFontStyles style;
    int orientation;
  };
  void DrawBitmap(int, int, const TBitmap&) override {}
  void DrawText(int, int, const AnsiString&, const TFont& font, const TBrush&) override {
    // Copies the values, because the canvas goes on changing the same font after the drawing.
    drawn.push_back({font.Name, font.Height, font.Style, font.Orientation});
  }
  std::vector<Drawn> drawn;
};

LOGFONT Read(HFONT handle) {
  LOGFONT record{};
  GetObjectA(handle, sizeof record, &record);
  return record;
}

TEST(SetFontAngle, SetsTheAngleAndOutlinePrecisionAndKeepsEverythingElse) {
  RecordingSurface surface;
  TCanvas canvas(surface);
  LOGFONT before{};
  before.lfHeight = -12;
  before.lfWidth = 6;
  // Between normal (400) and bold (700): a record rebuilt from the font's Style would lose the
  // 600.
  before.lfWeight = 600;
  before.lfItalic = 1;
  before.lfUnderline = 1;
  before.lfCharSet = ANSI_CHARSET;
  // Differs from OUT_TT_ONLY_PRECIS, so the change of precision is visible.
  before.lfOutPrecision = 3;
  before.lfClipPrecision = 2;
  before.lfQuality = 4;
  before.lfPitchAndFamily = 0x31;
  // The record began as zeros, so the bytes after the name are known and the whole-record
  // comparison below can hold.
  std::strcpy(before.lfFaceName, "Courier New");
  canvas.Font->Handle = CreateFontIndirectA(&before);
  TXImage3 image(nullptr);

  // All the angles go to the same canvas in turn. The 0 after -450 shows that an angle replaces
  // the last one and is not added to it, and 3600, a full turn in tenths of a degree, must be kept
  // and not reduced to 0.
  for (int angle : {900, -450, 0, 3600}) {
    SCOPED_TRACE(angle);
    image.SetFontAngle(&canvas, angle);
    // Built from the original record each time, so a field that drifted over several calls would
    // show.
    LOGFONT expected = before;
    expected.lfEscapement = expected.lfOrientation = angle;
    expected.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    const LOGFONT after = Read(canvas.Font->Handle);
    EXPECT_EQ(std::memcmp(&after, &expected, sizeof(LOGFONT)), 0);
    EXPECT_EQ(canvas.Font->Orientation, angle);
    EXPECT_EQ(canvas.Font->Name, "Courier New");
    EXPECT_EQ(canvas.Font->Height, -12);
    EXPECT_EQ(canvas.Font->Style, TFontStyles(fsItalic | fsUnderline)) << "weight 600 is not bold";
  }
}

TEST(SetFontAngle, TextDrawnAfterwardsHasTheAngleInTheSameFaceAndSize) {
  RecordingSurface surface;
  TCanvas canvas(surface);
  canvas.Font->Name = "Courier New";
  canvas.Font->Height = -12;
  canvas.Font->Style = fsBold;
  TXImage3 image(nullptr);

  canvas.TextOut(0, 0, "before");
  image.SetFontAngle(&canvas, 900);
  canvas.TextOut(0, 0, "turned");
  // Angle 0 must bring back level text with nothing else lost on the way there and back.
  image.SetFontAngle(&canvas, 0);
  canvas.TextOut(0, 0, "again");

  ASSERT_EQ(surface.drawn.size(), 3u);
  // One entry for each TextOut above: level, a quarter turn (900 tenths of a degree), and level
  // again.
  const int orientations[] = {0, 900, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(surface.drawn[i].orientation, orientations[i]) << "drawing " << i;
    EXPECT_EQ(surface.drawn[i].name, "Courier New");
    EXPECT_EQ(surface.drawn[i].height, -12);
    // The style must stay exactly bold through both changes of handle.
    EXPECT_EQ(surface.drawn[i].style, TFontStyles(fsBold));
  }
}

}  // namespace
