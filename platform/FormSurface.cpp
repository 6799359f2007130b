/*
 * Keeps a form's drawing in an offscreen pixmap. Bitmaps and text are drawn into the pixmap at the
 * display scale, then the touched area of the window is marked damaged. When FLTK next draws the
 * window, Paint copies the whole pixmap into it.
 */
#include "platform/FormSurface.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdint>
#include <vector>

#include "platform/FltkSupport.h"
#include "platform/ImagePicture.h"
#include "platform/ServerPixels.h"
#include "platform/TextDrawing.h"

TFormSurface::TFormSurface(Fl_Widget& window, int width, int height, int scale, TColor background)
    : window_(window), width_(width * scale), height_(height * scale), scale_(scale) {
  EnsureDisplay();
  // Needs the open display from EnsureDisplay. A new pixmap's contents are undefined, hence the
  // fill with the background.
  Fl_Offscreen pixmap = fl_create_offscreen(width_, height_);
  offscreen_ = pixmap;
  fl_begin_offscreen(pixmap);
  fl_color(ToFlColor(background));
  fl_rectf(0, 0, width_, height_);
  fl_end_offscreen();
}

TFormSurface::~TFormSurface() { fl_delete_offscreen(static_cast<Fl_Offscreen>(offscreen_)); }

void TFormSurface::Paint() const {
  fl_copy_offscreen(0, 0, width_, height_, static_cast<Fl_Offscreen>(offscreen_), 0, 0);
}

void TFormSurface::DrawBitmap(int x, int y, const TBitmap& bitmap) {
  TImagePicture rgb(bitmap.GetWidth(), bitmap.GetHeight(), TRgb{0, 0, 0});
  rgb.DrawBitmap(0, 0, bitmap);
  const int s = scale_, width = rgb.Width() * s, height = rgb.Height() * s;
  if (width <= 0 || height <= 0) return;
  std::vector<std::uint8_t> scaled;
  const std::uint8_t* pixels = rgb.Pixels();
  if (s > 1) {
    scaled.resize(static_cast<std::size_t>(width) * height * 3);
    // Each source row is used s times: at scale 2, rows 4 and 5 both come from source row 2.
    for (int row = 0; row < height; ++row)
      ScaleRgbRow(rgb.Pixels() + static_cast<std::size_t>(row / s) * rgb.Width() * 3, rgb.Width(), s,
                  &scaled[static_cast<std::size_t>(row) * width * 3]);
    pixels = scaled.data();
  }
  fl_begin_offscreen(static_cast<Fl_Offscreen>(offscreen_));
  fl_draw_image(pixels, x * s, y * s, width, height, 3);
  fl_end_offscreen();
  // Nothing reaches the screen here; the damage makes FLTK redraw this part later.
  window_.damage(FL_DAMAGE_ALL, x * s, y * s, width, height);
}

void TFormSurface::DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) {
  fl_begin_offscreen(static_cast<Fl_Offscreen>(offscreen_));
  // The returned area goes to damage() as it is, while the position passed in is multiplied by the
  // scale.
  const TTextArea touched = DrawCanvasText(x * scale_, y * scale_, text, font, brush, scale_);
  fl_end_offscreen();
  window_.damage(FL_DAMAGE_ALL, touched.x, touched.y, touched.width, touched.height);
}
