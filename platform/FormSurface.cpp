#include "platform/FormSurface.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "platform/FltkSupport.h"
#include "platform/ImagePicture.h"
#include "platform/TextDrawing.h"

TFormSurface::TFormSurface(Fl_Widget& window, int width, int height, TColor background)
    : window_(window), width_(width), height_(height) {
  EnsureDisplay();
  Fl_Offscreen pixmap = fl_create_offscreen(width_, height_);
  offscreen_ = pixmap;
  fl_begin_offscreen(pixmap);
  fl_color(ToFlColor(background));
  fl_rectf(0, 0, width_, height_);
  fl_end_offscreen();
}

TFormSurface::~TFormSurface() { fl_delete_offscreen(static_cast<Fl_Offscreen>(offscreen_)); }

void TFormSurface::Paint() const { fl_copy_offscreen(0, 0, width_, height_, static_cast<Fl_Offscreen>(offscreen_), 0, 0); }

void TFormSurface::DrawBitmap(int x, int y, const TBitmap& bitmap) {
  TImagePicture rgb(bitmap.GetWidth(), bitmap.GetHeight(), TRgb{0, 0, 0});
  rgb.DrawBitmap(0, 0, bitmap);
  fl_begin_offscreen(static_cast<Fl_Offscreen>(offscreen_));
  if (rgb.Width() > 0 && rgb.Height() > 0) fl_draw_image(rgb.Pixels(), x, y, rgb.Width(), rgb.Height(), 3);
  fl_end_offscreen();
  window_.damage(FL_DAMAGE_ALL, x, y, rgb.Width(), rgb.Height());
}

void TFormSurface::DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) {
  fl_begin_offscreen(static_cast<Fl_Offscreen>(offscreen_));
  const TTextArea touched = DrawCanvasText(x, y, text, font, brush);
  fl_end_offscreen();
  window_.damage(FL_DAMAGE_ALL, touched.x, touched.y, touched.width, touched.height);
}
