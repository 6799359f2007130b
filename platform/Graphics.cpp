/*
 * Keeps font descriptions in step with their handles, holds bitmap pixels in memory and passes
 * canvas drawing on to a surface. A font's fields are plain data, so a change is noticed only when
 * the handle is read and the fields are compared with the snapshot taken for the last one. The
 * bitmap's size and format setters go through Reallocate, which replaces the pixel block: row
 * addresses fetched earlier are invalid after such a change.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

TRgb ColorToRGB(TColor color) {
  // The top bit marks a system colour and makes the signed value negative; clBtnFace, 0x8000000F,
  // selects index 0x0F.
  if (color < 0) {
    switch (color & 0xFF) {
      case 0x0F: return {240, 240, 240};  // button face
      case 0x08: return {0, 0, 0};        // window text
      case 0x05: return {255, 255, 255};  // window
      default: return {0, 0, 0};
    }
  }
  // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

namespace {

// A yes/no byte of a LOGFONT: a set byte keeps its value while the answer stays yes.
void SetFlag(BYTE& flag, bool on) {
  if (static_cast<bool>(flag) != on) flag = on ? 1 : 0;
}

BYTE PitchBits(TFontPitch pitch) {
  return pitch == fpFixed ? FIXED_PITCH : pitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
}

TFontPitch PitchOf(BYTE pitchAndFamily) {
  switch (pitchAndFamily & 3) {
    case FIXED_PITCH: return fpFixed;
    case VARIABLE_PITCH: return fpVariable;
    default: return fpDefault;
  }
}

AnsiString FaceName(const LOGFONT& logFont) {
  const char* face = logFont.lfFaceName;
  // The search ends with the array, so a face name that fills all 32 characters without a NUL is
  // not read past.
  return AnsiString(face, std::find(face, face + LF_FACESIZE, '\0'));
}

}  // namespace

TFont::TFont() : logFont_{} { logFont_.lfWeight = FW_NORMAL; }

TFont::~TFont() { DeleteObject(handle_); }

TFont::Attributes TFont::Current() const { return {Name, Height, Style, Charset, Pitch, Orientation}; }

LOGFONT TFont::Describe() const {
  LOGFONT lf = logFont_;
  lf.lfHeight = Height;
  // Text written at an angle has its glyphs turned with it.
  if (Orientation != lf.lfEscapement) lf.lfEscapement = lf.lfOrientation = Orientation;
  const bool bold = Style & fsBold;
  // The weight changes only when it disagrees with fsBold: 800 stays 800 while bold is set, and
  // 300 stays 300 while it is not.
  if (bold != (lf.lfWeight >= FW_BOLD)) lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  SetFlag(lf.lfItalic, Style & fsItalic);
  SetFlag(lf.lfUnderline, Style & fsUnderline);
  SetFlag(lf.lfStrikeOut, Style & fsStrikeOut);
  lf.lfCharSet = Charset;
  lf.lfPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & ~3) | PitchBits(Pitch));
  if (Name != FaceName(lf)) {
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), '\0');
    // One character short of the array, so the zero fill leaves a terminating NUL; longer names
    // are cut to 31 characters.
    Name.copy(lf.lfFaceName, LF_FACESIZE - 1);
  }
  return lf;
}

HFONT TFont::GetHandle() const {
  // Color is not among the compared attributes, so recolouring a font keeps its handle.
  if (!handle_ || Current() != handleAttributes_) {
    const LOGFONT lf = Describe();
    DeleteObject(handle_);
    handle_ = CreateFontIndirectA(&lf);
    logFont_ = lf;
    handleAttributes_ = Current();
  }
  return handle_;
}

void TFont::SetHandle(HFONT handle) {
  // Without this check, handing the font its own handle would delete it and then keep the dangling
  // pointer.
  if (handle == handle_) return;
  DeleteObject(handle_);
  handle_ = handle;
  if (!handle) return;  // the fields stay; the next read makes a handle from them
  LOGFONT lf{};
  GetObjectA(handle, sizeof lf, &lf);
  logFont_ = lf;
  Height = lf.lfHeight;
  Style = 0;
  if (lf.lfWeight >= FW_BOLD) Style |= fsBold;
  if (lf.lfItalic) Style |= fsItalic;
  if (lf.lfUnderline) Style |= fsUnderline;
  if (lf.lfStrikeOut) Style |= fsStrikeOut;
  Charset = lf.lfCharSet;
  Pitch = PitchOf(lf.lfPitchAndFamily);
  Name = FaceName(lf);
  Orientation = lf.lfEscapement;
  // Taken after the fields are set, so the next GetHandle finds them unchanged and returns this
  // same handle.
  handleAttributes_ = Current();
}

void TFont::Assign(const TFont& other) {
  if (&other == this) return;
  Name = other.Name;
  Height = other.Height;
  Color = other.Color;
  Style = other.Style;
  Charset = other.Charset;
  Pitch = other.Pitch;
  Orientation = other.Orientation;
  // Carries over what the fields cannot express. The handle itself is not shared, because each
  // font deletes its own.
  logFont_ = other.logFont_;
  DeleteObject(handle_);
  handle_ = nullptr;
}

// Height -11 gives 11 and 12 gives 10; 0 and 1 both give 1, so the size is never zero.
int TFont::PixelSize() const {
  // A positive height includes internal leading, about a sixth of the cell.
  return Height < 0 ? -Height : std::max(1, Height * 5 / 6);
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() { DeleteObject(palette_); }

// Rounds up to a multiple of 4: a 24-bit row 5 pixels wide takes 15 bytes and is stored in 16.
int TBitmap::Stride() const { return (width_ * BytesPerPixel() + 3) & ~3; }

void TBitmap::Reallocate(int width, int height, TPixelFormat format) {
  // pfDevice is stored with three bytes per pixel, like pf24bit.
  int bpp = format == pf8bit ? 1 : 3;
  std::size_t stride = (static_cast<std::size_t>(width) * bpp + 3) & ~std::size_t{3};
  std::size_t size = stride * static_cast<std::size_t>(height);
  // At least one byte is requested, so a null result means the memory ran out and not that the
  // bitmap is empty.
  std::unique_ptr<std::uint8_t[], TFreeBits> bits(
      static_cast<std::uint8_t*>(std::calloc(std::max<std::size_t>(size, 1), 1)));
  if (!bits) throw std::bad_alloc();
  // Pixels are not converted between formats: after a change of format the bitmap is all zero
  // bytes.
  if (bits_ && format == format_) {
    // Keep the overlapping part of the picture, aligned at the top-left corner.
    int rows = std::min(height, height_), bytes = std::min(static_cast<int>(stride), Stride());
    // Rows are stored bottom first, so display row r lies at height - 1 - r: growing from 2 rows
    // to 3 moves display row 0 from stored row 1 to stored row 2.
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
  // Only the colour table changes: the pixels stay in place, so row addresses
  // taken before stay valid.
  palette_ = palette;
}

std::uint8_t* TBitmap::GetScanLine(int row) const {
  if (row < 0 || row >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
  return bits_.get() + static_cast<std::size_t>(height_ - 1 - row) * Stride();
}

TRgb TBitmap::PixelColor(int x, int y) const {
  const std::uint8_t* p = GetScanLine(y) + x * BytesPerPixel();
  if (format_ != pf8bit) return {p[2], p[1], p[0]};
  // Without a palette, or with an index beyond its entries, a pixel counts as black.
  if (!palette_ || *p >= palette_->Count) return {0, 0, 0};
  const PALETTEENTRY& e = palette_->Entries[*p];
  return {e.peRed, e.peGreen, e.peBlue};
}

TCanvas::TCanvas(TCanvasSurface& surface)
    : font_(std::make_unique<TFont>()),
      brush_(std::make_unique<TBrush>()),
      Font(font_.get()),
      Brush(brush_.get()),
      surface_(surface) {}

TCanvas::~TCanvas() = default;

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) { surface_.DrawText(X, Y, Text, *Font, *Brush); }

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  // A null graphic, or one that is not a TBitmap, fails the cast and draws nothing.
  if (auto* bitmap = dynamic_cast<TBitmap*>(Graphic)) surface_.DrawBitmap(X, Y, *bitmap);
}
