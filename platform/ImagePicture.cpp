#include "platform/ImagePicture.h"

#include <algorithm>
#include <array>

TImagePicture::TImagePicture(int width, int height, TRgb background)
    : width_(std::max(0, width)), height_(std::max(0, height)), rgb_(static_cast<std::size_t>(width_) * height_ * 3) {
  for (std::size_t i = 0; i < rgb_.size(); i += 3) {
    rgb_[i] = background.r;
    rgb_[i + 1] = background.g;
    rgb_[i + 2] = background.b;
  }
}

namespace {

// The colour of every index, looked up once per drawn bitmap.
std::array<TRgb, 256> ColourTable(const TBitmap& bitmap) {
  std::array<TRgb, 256> table{};
  if (HPALETTE palette = bitmap.GetPalette())
    for (int i = 0; i < palette->Count; ++i)
      table[i] = {palette->Entries[i].peRed, palette->Entries[i].peGreen, palette->Entries[i].peBlue};
  return table;
}

}  // namespace

void TImagePicture::DrawBitmap(int x, int y, const TBitmap& bitmap) {
  int x0 = std::max(0, x), x1 = std::min(width_, x + bitmap.GetWidth());
  int y0 = std::max(0, y), y1 = std::min(height_, y + bitmap.GetHeight());
  if (x0 >= x1 || y0 >= y1) return;
  const bool indexed = bitmap.GetPixelFormat() == pf8bit;
  const std::array<TRgb, 256> colours = indexed ? ColourTable(bitmap) : std::array<TRgb, 256>{};
  for (int row = y0; row < y1; ++row) {
    const std::uint8_t* src = bitmap.GetScanLine(row - y) + (x0 - x) * bitmap.BytesPerPixel();
    std::uint8_t* dst = &rgb_[(static_cast<std::size_t>(row) * width_ + x0) * 3];
    for (int col = x0; col < x1; ++col, dst += 3) {
      if (indexed) {
        const TRgb& c = colours[*src++];
        dst[0] = c.r;
        dst[1] = c.g;
        dst[2] = c.b;
      } else {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        src += 3;
      }
    }
  }
}

void TImagePicture::DrawText(int, int, const AnsiString&, const TFont&, const TBrush&) {
  throw EInvalidOperation("Text output on a picture canvas is not supported");
}

TRgb TImagePicture::Pixel(int x, int y) const {
  const std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}
