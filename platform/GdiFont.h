#pragma once
// Logical fonts of the graphics device interface: the LOGFONT record in its
// single-byte-character layout, font handles, and the calls that read a
// handle's description and make a handle from one. For the image component's
// rotated font, which it offers and the program does not use.

#include <cstddef>
#include <cstdint>

#include "platform/Gdi.h"

using LONG = std::int32_t;

constexpr int LF_FACESIZE = 32;

struct LOGFONT {
  LONG lfHeight;       // < 0: character height in pixels; > 0: cell height
  LONG lfWidth;        // average character width; 0: the face's own
  LONG lfEscapement;   // text direction, tenths of a degree counter-clockwise
  LONG lfOrientation;  // glyph baseline angle, tenths of a degree
  LONG lfWeight;       // 400 normal, 700 bold
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;         // pitch in the low two bits, family above
  char lfFaceName[LF_FACESIZE];  // NUL-terminated
};
static_assert(sizeof(LOGFONT) == 60);
static_assert(offsetof(LOGFONT, lfItalic) == 20 && offsetof(LOGFONT, lfFaceName) == 28);

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
// Only outline fonts, the kind that can be drawn at an angle.
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;

// A font object: the logical font it was created from.
struct TFontObject {
  LOGFONT LogFont;
};
using HFONT = TFontObject*;

// Copies up to `size` bytes of the handle's LOGFONT into `out` and returns how
// many it copied; with a null `out` returns the size of a LOGFONT. A null
// handle or a size below 1 copies nothing and returns 0.
int GetObjectA(HFONT font, int size, void* out);
// A new font object holding a copy of the record; null for a null record.
// The caller owns the handle until it hands it on.
HFONT CreateFontIndirectA(const LOGFONT* logFont);
void DeleteObject(HFONT font);
