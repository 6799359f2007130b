#include "platform/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

TRgb ColorToRGB(TColor color) {
  if (color < 0) {
    switch (color & 0xFF) {
      case 0x0F: return {240, 240, 240};  // button face
      case 0x08: return {0, 0, 0};        // window text
      case 0x05: return {255, 255, 255};  // window
      default: return {0, 0, 0};
    }
  }
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

int TFont::PixelSize() const {
  // A positive height includes internal leading, about a sixth of the cell.
  return Height < 0 ? -Height : std::max(1, Height * 5 / 6);
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() { DeleteObject(palette_); }

int TBitmap::Stride() const { return (width_ * BytesPerPixel() + 3) & ~3; }

void TBitmap::Reallocate(int width, int height, TPixelFormat format) {
  int bpp = format == pf8bit ? 1 : 3;
  std::size_t stride = (static_cast<std::size_t>(width) * bpp + 3) & ~std::size_t{3};
  std::size_t size = stride * static_cast<std::size_t>(height);
  auto bits = std::make_unique<std::uint8_t[]>(size);  // zeroed
  if (bits_ && format == format_) {
    // Keep the overlapping part of the picture, aligned at the top-left corner.
    int rows = std::min(height, height_), bytes = std::min(static_cast<int>(stride), Stride());
    for (int r = 0; r < rows; ++r)
      std::memcpy(bits.get() + (height - 1 - r) * stride, bits_.get() + (height_ - 1 - r) * Stride(), bytes);
  }
  bits_ = std::move(bits);
  width_ = width;
  height_ = height;
  format_ = format;
}

void TBitmap::SetWidth(int width) {
  if (width != width_) Reallocate(std::max(0, width), height_, format_);
}

void TBitmap::SetHeight(int height) {
  if (height != height_) Reallocate(width_, std::max(0, height), format_);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format != format_) Reallocate(width_, height_, format);
}

void TBitmap::SetPalette(HPALETTE palette) {
  if (palette == palette_) return;
  DeleteObject(palette_);
  palette_ = palette;
  // The image moves to new memory, as a new bitmap with this colour table would.
  auto bits = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(Stride()) * height_);
  if (bits_) std::memcpy(bits.get(), bits_.get(), static_cast<std::size_t>(Stride()) * height_);
  bits_ = std::move(bits);
}

std::uint8_t* TBitmap::GetScanLine(int row) const {
  if (row < 0 || row >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
  return bits_.get() + static_cast<std::size_t>(height_ - 1 - row) * Stride();
}

TRgb TBitmap::PixelColor(int x, int y) const {
  const std::uint8_t* p = GetScanLine(y) + x * BytesPerPixel();
  if (format_ != pf8bit) return {p[2], p[1], p[0]};
  if (!palette_ || *p >= palette_->Count) return {0, 0, 0};
  const PALETTEENTRY& e = palette_->Entries[*p];
  return {e.peRed, e.peGreen, e.peBlue};
}

TCanvas::TCanvas(TCanvasSurface& surface) : Font(new TFont), Brush(new TBrush), surface_(surface) {}

TCanvas::~TCanvas() {
  delete Font;
  delete Brush;
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) { surface_.DrawText(X, Y, Text, *Font, *Brush); }

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(Graphic)) surface_.DrawBitmap(X, Y, *bitmap);
}
