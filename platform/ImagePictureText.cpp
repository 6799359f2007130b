// TImagePicture::DrawText: the picture goes into an off-screen buffer of the
// display, the text is drawn there as on a form's canvas, and the pixels it
// touched come back into the picture.

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/FltkSupport.h"
#include "platform/ImagePicture.h"
#include "platform/TextDrawing.h"

namespace {

// An off-screen buffer that is deleted when it goes.
class TOffscreen {
 public:
  TOffscreen(int width, int height) : pixmap_(fl_create_offscreen(width, height)) {}
  ~TOffscreen() { fl_delete_offscreen(pixmap_); }
  TOffscreen(const TOffscreen&) = delete;
  TOffscreen& operator=(const TOffscreen&) = delete;
  Fl_Offscreen Get() const { return pixmap_; }

 private:
  Fl_Offscreen pixmap_;
};

}  // namespace

void TImagePicture::ReadBack(int x, int y, int width, int height) {
  std::unique_ptr<uchar[]> pixels(fl_read_image(nullptr, x, y, width, height));
  if (!pixels) throw EInvalidGraphicOperation("The drawn text could not be read back");
  for (int row = 0; row < height; ++row)
    std::memcpy(&rgb_[(static_cast<std::size_t>(y + row) * width_ + x) * 3],
                &pixels[static_cast<std::size_t>(row) * width * 3], static_cast<std::size_t>(width) * 3);
}

void TImagePicture::DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) {
  if (width_ == 0 || height_ == 0 || text.empty()) return;
  EnsureDisplay();
  // The text goes over the RGB pixels, which are all the picture is from here on.
  DropIndexed();
  TOffscreen offscreen(width_, height_);
  fl_begin_offscreen(offscreen.Get());
  fl_draw_image(rgb_.data(), 0, 0, width_, height_, 3);
  const TTextArea touched = DrawCanvasText(x, y, text, font, brush);
  const int x0 = std::max(0, touched.x), x1 = std::min(width_, touched.x + touched.width);
  const int y0 = std::max(0, touched.y), y1 = std::min(height_, touched.y + touched.height);
  try {
    if (x0 < x1 && y0 < y1) ReadBack(x0, y0, x1 - x0, y1 - y0);
    for (int row = y0; row < y1; ++row) changed_.Mark(row, x0, x1);
  } catch (...) {
    fl_end_offscreen();
    throw;
  }
  fl_end_offscreen();
}
