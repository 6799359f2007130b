#pragma once
// Platform-internal: the retained surface behind a form's canvas. Text and
// bitmaps drawn on the canvas land here, and the window repaints from it, so
// what a handler drew survives being covered, minimised or restored.

#include "platform/Graphics.h"

class Fl_Widget;

class TFormSurface : public TCanvasSurface {
 public:
  // A width x height client area shown `scale` times its size: places and
  // font sizes drawn are multiplied by it, bitmaps drawn as scale x scale blocks.
  TFormSurface(Fl_Widget& window, int width, int height, int scale, TColor background);
  ~TFormSurface() override;
  TFormSurface(const TFormSurface&) = delete;
  TFormSurface& operator=(const TFormSurface&) = delete;

  void DrawBitmap(int x, int y, const TBitmap& bitmap) override;
  void DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) override;
  // Copies the surface into the window being drawn.
  void Paint() const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  Fl_Widget& window_;
  int width_, height_;  // of the window, in its pixels
  int scale_;
  unsigned long offscreen_;  // the X pixmap
};
