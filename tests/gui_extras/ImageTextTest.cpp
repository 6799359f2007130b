// Text on the image component's canvas, read back from a real window on a
// private Xvfb: it shows in the image's picture in the same face and size as
// on the form's canvas, horizontally and, after SetFontAngle(900), upwards.

#include <cstring>

#include "testkit/harness/GuiTest.h"
#include "tests/gui_extras/ImageTextLayout.h"
#include "tests/gui_extras/TextInk.h"

namespace {

using namespace guitest;
using namespace image_text;
using textink::Coverage;
using textink::InkMask;
using textink::WhiteBox;

class ImageText : public ::testing::Test {
 protected:
  void SetUp() override {
    // The turned text's box shows once everything is drawn.
    window.waitForPixel(kImageLeft + kTurnedX + 1, kImageTop + kTurnedY - 2, Rgb{255, 255, 255});
    shot = window.capture("image_text.png");
    onForm = WhiteBox(shot, {0, 0, kClientWidth, kImageTop});
    flat = WhiteBox(shot, {kImageLeft, kImageTop, kImageWidth, 60});
    turned = WhiteBox(shot, {kImageLeft, kImageTop + 60, 200, kImageHeight - 60});
  }

  XServer server{serverOptionsForCurrentTest()};
  ChildProcess program = server.launch(IMAGE_TEXT_PROGRAM);
  ClientWindow window = server.waitForWindow(kCaption);
  Image shot;
  Rect onForm, flat, turned;
};

TEST_F(ImageText, HorizontalTextLandsInThePictureAsOnTheFormsCanvas) {
  ASSERT_GT(onForm.width, onForm.height) << onForm;
  EXPECT_EQ(flat.x, kImageLeft + kFlatX);
  EXPECT_EQ(flat.y, kImageTop + kFlatY);
  ASSERT_EQ(flat.width, onForm.width);
  ASSERT_EQ(flat.height, onForm.height);
  EXPECT_GT(InkMask::Of(shot, flat).count(), 100) << "no glyphs in the box";
  EXPECT_EQ(CountDifferences(shot.part(onForm.x, onForm.y, onForm.width, onForm.height),
                             shot.part(flat.x, flat.y, flat.width, flat.height)),
            0);
  // Around the text the buffer shown before it is untouched.
  EXPECT_EQ(shot.pixel(flat.x - 2, flat.y + 3), (Rgb{kGrey, kGrey, kGrey}));
  EXPECT_EQ(shot.pixel(flat.x + flat.width + 1, flat.y + 3), (Rgb{kGrey, kGrey, kGrey}));
}

TEST_F(ImageText, At900TheTextRunsUpwardsFromItsPointInTheSameFaceAndSize) {
  ASSERT_GT(turned.height, turned.width) << turned;
  EXPECT_NEAR(turned.width, flat.height, 1);
  EXPECT_NEAR(turned.height, flat.width, 1);
  EXPECT_NEAR(turned.x, kImageLeft + kTurnedX, 1);
  EXPECT_NEAR(turned.y + turned.height, kImageTop + kTurnedY, 1);
  const InkMask horizontal = InkMask::Of(shot, flat);
  const InkMask upwards = InkMask::TurnedBack(shot, turned);
  const double forwards = std::min(Coverage(horizontal, upwards), Coverage(upwards, horizontal));
  const InkMask reversed = horizontal.CellsReversed(static_cast<int>(std::strlen(kText)));
  const double backwards = std::min(Coverage(reversed, upwards), Coverage(upwards, reversed));
  EXPECT_GT(forwards, 0.9) << "the turned text, read bottom to top, is not the horizontal text";
  EXPECT_GT(forwards - backwards, 0.2) << "forwards " << forwards << ", backwards " << backwards;
}

}  // namespace
