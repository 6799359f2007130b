#pragma once
// Platform-internal: canvas text drawn into FLTK's current drawing target (an
// off-screen buffer between fl_begin_offscreen and fl_end_offscreen), the same
// way on every canvas: the font's face and size, its angle, the brush.

#include "platform/Graphics.h"

struct TTextArea {
  int x, y, width, height;
};

// Draws `text` with its top-left corner at (x, y), turned by the font's
// orientation about that corner; opaque over the brush colour with bsSolid.
// The font's pixel size is taken `scale` times (a form shown at a display
// scale). Returns the area the drawing may have touched.
TTextArea DrawCanvasText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush, int scale = 1);
