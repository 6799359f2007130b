#include "platform/FormSurface.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cmath>
#include <vector>

#include "platform/FltkSupport.h"
#include "platform/ImagePicture.h"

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

namespace {

// Left edge of every character. A fixed-pitch face puts each character in a
// cell of one width, so lines printed at one point line up cell for cell.
std::vector<int> CharacterPositions(const std::vector<std::string>& glyphs, int x) {
  const double digit = fl_width("0", 1);
  const bool fixedPitch = fl_width("i", 1) == fl_width("W", 1);
  std::vector<int> left;
  double pen = x;
  for (const std::string& g : glyphs) {
    left.push_back(static_cast<int>(std::lround(pen)));
    pen += fixedPitch ? digit : fl_width(g.c_str(), static_cast<int>(g.size()));
  }
  left.push_back(static_cast<int>(std::lround(pen)));
  return left;
}

}  // namespace

void TFormSurface::DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) {
  std::vector<std::string> glyphs;
  for (char ch : text) glyphs.push_back(AnsiToUtf8(AnsiString(1, ch)));
  fl_begin_offscreen(static_cast<Fl_Offscreen>(offscreen_));
  fl_font(FontFor(font), font.PixelSize());
  const int height = fl_height(), ascent = fl_height() - fl_descent();
  std::vector<int> left = CharacterPositions(glyphs, x);
  const int width = left.back() - x;
  if (brush.Style == bsSolid) {
    fl_color(ToFlColor(brush.Color));
    fl_rectf(x, y, width, height);
  }
  fl_color(ToFlColor(font.Color));
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    fl_draw(glyphs[i].c_str(), static_cast<int>(glyphs[i].size()), left[i], y + ascent);
  fl_end_offscreen();
  window_.damage(FL_DAMAGE_ALL, x, y, width, height);
}
