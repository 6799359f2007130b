#pragma once
// The picture control: shows its picture at its top-left corner, each pixel
// as a block of the form's scale.

#include <memory>
#include <vector>

#include "platform/Controls.h"

class TImagePicture;
class TImageCanvasSurface;

class TImage : public TControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  static const char* ClassName() { return "TImage"; }

  // The canvas of the picture. Its first use creates the picture: a bitmap of
  // the control's size at that moment in the display's format.
  TCanvas* GetCanvas() const;
  ReadOnlyProperty<&TImage::GetCanvas> Canvas{this};

  // The picture's size and colours, for inspection (0 x 0 before the canvas exists).
  int PictureWidth() const;
  int PictureHeight() const;
  TRgb PicturePixel(int x, int y) const;

  void ScaleChanged() override;

 private:
  mutable std::unique_ptr<TImagePicture> picture_;
  mutable std::unique_ptr<TImageCanvasSurface> surface_;
  mutable std::unique_ptr<TCanvas> canvas_;
};
