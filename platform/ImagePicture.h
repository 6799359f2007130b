#pragma once
// Platform-internal: the picture of a TImage, a 24-bit RGB bitmap in memory.

#include <cstdint>
#include <vector>

#include "platform/Graphics.h"

class TImagePicture : public TCanvasSurface {
 public:
  TImagePicture(int width, int height, TRgb background);

  // Copies the bitmap in at (x, y), every colour index converted through the
  // bitmap's installed palette; what falls outside the picture is cut off.
  void DrawBitmap(int x, int y, const TBitmap& bitmap) override;
  void DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::uint8_t* Pixels() const { return rgb_.data(); }
  TRgb Pixel(int x, int y) const;

 private:
  int width_, height_;
  std::vector<std::uint8_t> rgb_;
};
