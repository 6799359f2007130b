#pragma once
// Colours, fonts, brushes, bitmaps and canvases of the class library.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/Classes.h"
#include "platform/Gdi.h"
#include "platform/GdiFont.h"
#include "platform/Property.h"

// 0x00BBGGRR, or a system colour: 0x80000000 | index.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);

struct TRgb {
  std::uint8_t r, g, b;
  bool operator==(const TRgb&) const = default;
};
// Resolves system colours to the colours this desktop shows them in.
TRgb ColorToRGB(TColor color);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;
using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

// A font description. Height < 0 is a character height in pixels (-12: 12 pixels),
// Height > 0 a cell height including internal leading.
//
// The font owns a handle that describes it: reading Handle makes one from the
// fields when they changed since the last one, and setting Handle hands the
// font a new one (the old one is deleted), whose logical font then sets the
// fields. What the fields do not express (width, precisions, quality, family,
// an exact weight) is kept from the last handle.
class TFont : public TObject {
 public:
  TFont();
  ~TFont() override;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  AnsiString Name = "MS Sans Serif";
  int Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style = 0;
  TFontCharset Charset = DEFAULT_CHARSET;
  TFontPitch Pitch = fpDefault;
  // Escapement in tenths of a degree, counter-clockwise: text drawn at an angle.
  int Orientation = 0;

  HFONT GetHandle() const;
  void SetHandle(HFONT handle);
  Property<&TFont::GetHandle, &TFont::SetHandle> Handle{this};

  // The pixel size a renderer asks for.
  int PixelSize() const;
  // Copies the description; the handle is made anew when next asked for.
  void Assign(const TFont& other);

 private:
  struct Attributes {
    AnsiString name;
    int height;
    TFontStyles style;
    TFontCharset charset;
    TFontPitch pitch;
    int orientation;
    bool operator==(const Attributes&) const = default;
  };
  Attributes Current() const;
  LOGFONT Describe() const;

  mutable HFONT handle_ = nullptr;
  mutable Attributes handleAttributes_{};  // the fields the handle was made from
  mutable LOGFONT logFont_;                // the last handle's logical font
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TObject {
 public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

class TGraphic : public TObject {};

enum TPixelFormat { pfDevice, pf8bit, pf24bit };

// A device-independent bitmap: one block of pixel memory, bottom row first,
// rows 4-byte aligned (widths that are multiples of 8 have no padding at all).
// 8-bit bitmaps hold colour indices into their palette; 24-bit ones B, G, R.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int GetWidth() const { return width_; }
  void SetWidth(int width);
  int GetHeight() const { return height_; }
  void SetHeight(int height);
  TPixelFormat GetPixelFormat() const { return format_; }
  void SetPixelFormat(TPixelFormat format);
  HPALETTE GetPalette() const { return palette_; }
  // Takes ownership of the handle and releases the old one; the pixel memory
  // stays where it is.
  void SetPalette(HPALETTE palette);
  // Address of display row `row`, counted from the top.
  std::uint8_t* GetScanLine(int row) const;

  Property<&TBitmap::GetWidth, &TBitmap::SetWidth> Width{this};
  Property<&TBitmap::GetHeight, &TBitmap::SetHeight> Height{this};
  Property<&TBitmap::GetPixelFormat, &TBitmap::SetPixelFormat> PixelFormat{this};
  Property<&TBitmap::GetPalette, &TBitmap::SetPalette> Palette{this};
  IndexedProperty<&TBitmap::GetScanLine> ScanLine{this};

  int Stride() const;
  int BytesPerPixel() const { return format_ == pf8bit ? 1 : 3; }
  // The colour of the pixel at (x, display row y).
  TRgb PixelColor(int x, int y) const;

 private:
  void Reallocate(int width, int height, TPixelFormat format);

  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = pfDevice;
  HPALETTE palette_ = nullptr;
  // From calloc: fresh large blocks come zeroed from the system, so the pages
  // of a buffer not yet drawn on cost no memory.
  struct TFreeBits {
    void operator()(std::uint8_t* bits) const { std::free(bits); }
  };
  std::unique_ptr<std::uint8_t[], TFreeBits> bits_;
};

// Where a canvas's drawing lands: a window's retained surface or a picture.
class TCanvasSurface {
 public:
  virtual ~TCanvasSurface() = default;
  virtual void DrawBitmap(int x, int y, const TBitmap& bitmap) = 0;
  virtual void DrawText(int x, int y, const AnsiString& text, const TFont& font, const TBrush& brush) = 0;
};

class TCanvas : public TObject {
  // Owners of Font and Brush, declared first so they exist before them.
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TBrush> brush_;

 public:
  explicit TCanvas(TCanvasSurface& surface);
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Text whose top-left corner is (X, Y): opaque over the brush colour with
  // bsSolid, glyphs only with bsClear.
  void TextOut(int X, int Y, const AnsiString& Text);
  // The whole graphic with its top-left corner at (X, Y).
  void Draw(int X, int Y, TGraphic* Graphic);

  TFont* const Font;
  TBrush* const Brush;

 private:
  TCanvasSurface& surface_;
};
