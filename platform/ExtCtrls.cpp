#include "platform/ExtCtrls.h"

#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdint>

#include "platform/ImagePicture.h"
#include "platform/PictureServerCopy.h"
#include "platform/ScreenImage.h"
#include "platform/ServerPixels.h"

namespace {

// Paints the picture at the widget's top-left corner, each of its pixels as a
// scale x scale block; takes no focus. On a TrueColor display the picture goes
// to the server through a copy in the server's pixel format, and a change sends
// only the bands of rows it touched; elsewhere the toolkit draws it whole.
// Until the picture first changes after it was shown, the widget keeps no
// whole copy: each draw converts the bands it sends through one band-sized
// image, so a window that is only shown pays for no image of the plot's size
// (in shared memory at that) and no shared-memory set-up.
class TImageWidget : public Fl_Widget {
 public:
  TImageWidget() : Fl_Widget(0, 0, 0, 0) {}
  void SetPicture(TImagePicture* picture) {
    picture_ = picture;
    DropScreenImage();
  }
  void SetScale(int scale) {
    if (scale == scale_) return;
    scale_ = scale;
    DropScreenImage();
  }
  // Marks the bands of rows the picture changed in as needing a repaint.
  void PictureChanged();

 protected:
  void draw() override;
  int handle(int) override { return 0; }

 private:
  // Rows of the picture that are damaged, converted and sent together.
  static constexpr int kBandRows = 16;

  int ShownWidth() const { return std::min(picture_->Width(), w() / scale_); }
  int ShownHeight() const { return std::min(picture_->Height(), h() / scale_); }
  void BringScreenImageUpToDate();
  // Calls put(left, top, right, bottom, band) for the part of each band of
  // rows the current clip lets through, in picture pixels: the bands a change
  // damaged, or all of them when the whole widget is drawn.
  template <typename Put>
  void ForEachClippedBand(Put put) const;
  void PutDamagedBands();
  bool PutBandsThroughBuffer();
  void DrawThroughToolkit();

  // The next draw makes the server-format copy afresh, for a new picture or scale.
  void DropScreenImage() {
    screen_.reset();
    bandBuffer_.reset();
    copy_ = TServerPictureCopy{};
    triedScreen_ = false;
    shown_ = false;
  }

  // The widget's picture; its changes are what the widget has yet to show.
  TImagePicture* picture_ = nullptr;
  int scale_ = 1;
  std::unique_ptr<TScreenImage> screen_;
  std::unique_ptr<TScreenImage> bandBuffer_;  // one band of rows, until screen_ is made
  TServerPictureCopy copy_;
  bool triedScreen_ = false;
  bool shown_ = false;  // drawn once since the picture or scale was set
};

void TImageWidget::PictureChanged() {
  if (!picture_ || !picture_->Changed()) return;
  const int rows = ShownHeight(), s = scale_;
  for (int band = 0; band < rows; band += kBandRows) {
    const TChunkMask::TBox box = picture_->ChangedBox(band, std::min(rows, band + kBandRows));
    const int right = std::min(box.right, ShownWidth());
    if (box.top < box.bottom && box.left < right)
      damage(FL_DAMAGE_USER1, x() + s * box.left, y() + s * box.top, s * (right - box.left),
             s * (box.bottom - box.top));
  }
}

void TImageWidget::BringScreenImageUpToDate() {
  if (!triedScreen_ && shown_ && picture_->Changed()) {
    triedScreen_ = true;
    bandBuffer_.reset();
    screen_ = TScreenImage::Create(picture_->Width(), picture_->Height(), scale_);
    if (screen_) copy_.Copy(*picture_, screen_->Rows(), true);
  } else if (screen_ && picture_->Changed()) {
    copy_.Copy(*picture_, screen_->Rows(), false);
  }
  picture_->ForgetChanges();
}

template <typename Put>
void TImageWidget::ForEachClippedBand(Put put) const {
  const int s = scale_, width = ShownWidth(), rows = ShownHeight();
  for (int band = 0; band < rows; band += kBandRows) {
    const int bandRows = std::min(kBandRows, rows - band);
    int X, Y, W, H;
    fl_clip_box(x(), y() + s * band, s * width, s * bandRows, X, Y, W, H);
    if (W <= 0 || H <= 0) continue;
    // The clip box in picture pixels, widened to whole pixels.
    const int left = (X - x()) / s, right = (X + W - x() + s - 1) / s;
    const int top = (Y - y()) / s, bottom = (Y + H - y() + s - 1) / s;
    put(left, top, std::min(right, width), std::min(bottom, rows), band);
  }
}

void TImageWidget::PutDamagedBands() {
  ForEachClippedBand([&](int left, int top, int right, int bottom, int) {
    screen_->Put(fl_window, x(), y(), left, top, right, bottom);
  });
}

// Converts and sends each clipped band through the band buffer; false where
// the display takes no server-format image.
bool TImageWidget::PutBandsThroughBuffer() {
  if (!bandBuffer_) bandBuffer_ = TScreenImage::CreatePlain(picture_->Width(), kBandRows, scale_);
  if (!bandBuffer_) return false;
  ForEachClippedBand([&](int left, int top, int right, int bottom, int band) {
    copy_.CopyBand(*picture_, bandBuffer_->Rows(), left, band, right, band + kBandRows);
    bandBuffer_->Put(fl_window, x(), y() + scale_ * band, left, top - band, right, bottom - band);
  });
  return true;
}

void TImageWidget::DrawThroughToolkit() {
  const int width = ShownWidth(), height = ShownHeight(), s = scale_;
  if (width <= 0 || height <= 0) return;
  if (s == 1) {
    fl_draw_image(picture_->Pixels(), x(), y(), width, height, 3, picture_->Width() * 3);
    return;
  }
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width) * s * height * s * 3);
  for (int row = 0; row < height * s; ++row)
    ScaleRgbRow(picture_->Pixels() + static_cast<std::size_t>(row / s) * picture_->Width() * 3, width, s,
                &scaled[static_cast<std::size_t>(row) * width * s * 3]);
  fl_draw_image(scaled.data(), x(), y(), width * s, height * s, 3);
}

void TImageWidget::draw() {
  if (!picture_) return;
  BringScreenImageUpToDate();
  if (screen_) PutDamagedBands();
  else if (triedScreen_ || !PutBandsThroughBuffer()) DrawThroughToolkit();
  shown_ = true;
}

}  // namespace

// A canvas that repaints the changed part of its control after every drawing call.
class TImageCanvasSurface : public TCanvasSurface {
 public:
  TImageCanvasSurface(TImagePicture& picture, TImageWidget* widget) : picture_(picture), widget_(widget) {}
  void DrawBitmap(int x, int y, const TBitmap& bitmap) override {
    picture_.DrawBitmap(x, y, bitmap);
    widget_->PictureChanged();
  }
  void DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) override {
    picture_.DrawText(x, y, text, font, brush);
    widget_->PictureChanged();
  }

 private:
  TImagePicture& picture_;
  TImageWidget* widget_;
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
    surface_ = std::make_unique<TImageCanvasSurface>(*picture_, static_cast<TImageWidget*>(Widget()));
    canvas_ = std::make_unique<TCanvas>(*surface_);
    Widget()->redraw();
  }
  return canvas_.get();
}

void TImage::ScaleChanged() {
  static_cast<TImageWidget*>(Widget())->SetScale(Scale());
  TControl::ScaleChanged();
}

int TImage::PictureWidth() const { return picture_ ? picture_->Width() : 0; }
int TImage::PictureHeight() const { return picture_ ? picture_->Height() : 0; }
TRgb TImage::PicturePixel(int x, int y) const {
  if (!picture_ || x < 0 || y < 0 || x >= picture_->Width() || y >= picture_->Height())
    throw EInvalidOperation("No picture pixel at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  return picture_->Pixel(x, y);
}
