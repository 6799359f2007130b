// Canvas text drawn whole shows the same pixels as the same text drawn one
// character at a time, even where italic glyphs reach into their neighbours'
// columns (there the server must not add two glyphs' coverage together).

#include "testkit/harness/GuiTest.h"
#include "tests/gui_extras/GlyphRunLayout.h"
#include "tests/gui_extras/TextInk.h"

namespace {

using namespace guitest;
using namespace glyph_run;

TEST(GlyphRun, TextDrawnWholeIsTheSameAsOneCharacterAtATime) {
  XServer server{serverOptionsForCurrentTest()};
  ChildProcess program = server.launch(GLYPH_RUN_PROGRAM);
  ClientWindow window = server.waitForWindow(kCaption);
  // Both rows are drawn before the form shows: its first frame holds them.
  auto inkOf = [](const Image& shot, int top) {
    return textink::InkMask::Of(shot, {0, top, kClientWidth, kRowHeight}).count();
  };
  Image shot;
  waitUntil("both rows of text to show", server.timeout(), [&] {
    shot = window.capture("glyph_run.png");
    return inkOf(shot, kWholeTop) > 500 && inkOf(shot, kOneByOneTop) > 500;
  });
  EXPECT_EQ(CountDifferences(shot.part(0, kWholeTop, kClientWidth, kRowHeight),
                             shot.part(0, kOneByOneTop, kClientWidth, kRowHeight)),
            0);
  window.close();
  EXPECT_EQ(program.waitForExit(), 0);
}

}  // namespace
