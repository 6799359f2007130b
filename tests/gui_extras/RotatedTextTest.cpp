// Text on a form's canvas after SetFontAngle, read back from a real window on
// a private Xvfb: at 900 it runs upwards in the same face and size, and after
// SetFontAngle(0) it is horizontal again.

#include <cstring>
#include <sstream>

#include "testkit/harness/GuiTest.h"
#include "tests/gui_extras/RotatedTextLayout.h"
#include "tests/gui_extras/TextInk.h"

namespace {

using namespace guitest;
using namespace rotated_text;
using textink::Coverage;
using textink::InkMask;
using textink::WhiteBox;

class RotatedText : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last drawing's box shows once everything is drawn.
    window.waitForPixel(kAgainX + 1, kAgainY + 1, Rgb{255, 255, 255});
    shot = window.capture("rotated_text.png");
    first = WhiteBox(shot, {0, 0, kClientWidth, kFirstY + 40});
    turned = WhiteBox(shot, {0, kFirstY + 40, kAgainX - 10, kClientHeight - kFirstY - 40});
    again = WhiteBox(shot, {kAgainX - 10, kAgainY - 10, kClientWidth - kAgainX + 10, 60});
  }

  XServer server{serverOptionsForCurrentTest()};
  ChildProcess program = server.launch(ROTATED_TEXT_PROGRAM);
  ClientWindow window = server.waitForWindow(kCaption);
  Image shot;
  Rect first, turned, again;
};

TEST_F(RotatedText, At900TheTextBoxStandsUpFromItsPoint) {
  ASSERT_GT(first.width, first.height) << first;
  EXPECT_EQ(first.x, kFirstX);
  EXPECT_EQ(first.y, kFirstY);
  EXPECT_GT(turned.height, turned.width) << turned;
  // The same box turned about its top-left corner: it now rises from that point.
  EXPECT_NEAR(turned.width, first.height, 1);
  EXPECT_NEAR(turned.height, first.width, 1);
  EXPECT_NEAR(turned.x, kTurnedX, 1);
  EXPECT_NEAR(turned.y + turned.height, kTurnedY, 1);
}

TEST_F(RotatedText, At900TheGlyphsReadFromBottomToTopInTheSameFaceAndSize) {
  const InkMask horizontal = InkMask::Of(shot, first);
  const InkMask upwards = InkMask::TurnedBack(shot, turned);
  ASSERT_GT(horizontal.count(), 100) << "no text drawn at " << first;
  const int glyphs = static_cast<int>(std::strlen(kText));
  const double forwards = std::min(Coverage(horizontal, upwards), Coverage(upwards, horizontal));
  const InkMask reversed = horizontal.CellsReversed(glyphs);
  const double backwards = std::min(Coverage(reversed, upwards), Coverage(upwards, reversed));
  EXPECT_GT(forwards, 0.9) << "the turned text, read bottom to top, is not the horizontal text";
  EXPECT_LT(backwards, 0.75) << "the turned text reads the same either way: the check proves nothing";
  EXPECT_GT(forwards - backwards, 0.2) << "forwards " << forwards << ", backwards " << backwards;
}

TEST_F(RotatedText, AfterAngleZeroTheTextIsHorizontalAgainPixelForPixel) {
  ASSERT_EQ(again.width, first.width);
  ASSERT_EQ(again.height, first.height);
  EXPECT_EQ(again.x, kAgainX);
  EXPECT_EQ(again.y, kAgainY);
  EXPECT_EQ(CountDifferences(shot.part(first.x, first.y, first.width, first.height),
                             shot.part(again.x, again.y, again.width, again.height)),
            0);
}

}  // namespace
