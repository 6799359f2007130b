#include "platform/ExtCtrls.h"

#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include "platform/ImagePicture.h"

namespace {

// Paints the picture unscaled at the widget's top-left corner; takes no focus.
class TImageWidget : public Fl_Widget {
 public:
  TImageWidget() : Fl_Widget(0, 0, 0, 0) {}
  void SetPicture(const TImagePicture* picture) { picture_ = picture; }

 protected:
  void draw() override {
    if (!picture_) return;
    int w = std::min(picture_->Width(), this->w()), h = std::min(picture_->Height(), this->h());
    if (w > 0 && h > 0) fl_draw_image(picture_->Pixels(), x(), y(), w, h, 3, picture_->Width() * 3);
  }
  int handle(int) override { return 0; }

 private:
  const TImagePicture* picture_ = nullptr;
};

}  // namespace

// A canvas that repaints its control after every drawing call.
class TImageCanvasSurface : public TCanvasSurface {
 public:
  TImageCanvasSurface(TImagePicture& picture, Fl_Widget* widget) : picture_(picture), widget_(widget) {}
  void DrawBitmap(int x, int y, const TBitmap& bitmap) override {
    picture_.DrawBitmap(x, y, bitmap);
    widget_->redraw();
  }
  void DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) override {
    picture_.DrawText(x, y, text, font, brush);
    widget_->redraw();
  }

 private:
  TImagePicture& picture_;
  Fl_Widget* widget_;
};

TImage::TImage(TComponent* AOwner) : TControl(AOwner) {
  Attach(new TImageWidget);
  Width = 105;
  Height = 105;
}

TImage::~TImage() = default;

TCanvas* TImage::GetCanvas() const {
  if (!canvas_) {
    picture_ = std::make_unique<TImagePicture>(GetWidth(), GetHeight(), TRgb{255, 255, 255});
    static_cast<TImageWidget*>(Widget())->SetPicture(picture_.get());
    surface_ = std::make_unique<TImageCanvasSurface>(*picture_, Widget());
    canvas_ = std::make_unique<TCanvas>(*surface_);
    Widget()->redraw();
  }
  return canvas_.get();
}

int TImage::PictureWidth() const { return picture_ ? picture_->Width() : 0; }
int TImage::PictureHeight() const { return picture_ ? picture_->Height() : 0; }
TRgb TImage::PicturePixel(int x, int y) const {
  if (!picture_ || x < 0 || y < 0 || x >= picture_->Width() || y >= picture_->Height())
    throw EInvalidOperation("No picture pixel at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  return picture_->Pixel(x, y);
}
