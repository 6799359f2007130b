/*
 * Keeps each font handle as a heap copy of a LOGFONT, which can be read back whole or cut short to
 * the size of the caller's buffer.
 */
#include "platform/GdiFont.h"

#include <algorithm>
#include <cstring>

int GetObjectA(HFONT font, int size, void* out) {
  if (!font) return 0;
  if (!out) return static_cast<int>(sizeof(LOGFONT));
  const int bytes = std::min(size, static_cast<int>(sizeof(LOGFONT)));
  if (bytes <= 0) return 0;
  std::memcpy(out, &font->LogFont, static_cast<std::size_t>(bytes));
  return bytes;
}

HFONT CreateFontIndirectA(const LOGFONT* logFont) {
  if (!logFont) return nullptr;
  return new TFontObject{*logFont};
}

void DeleteObject(HFONT font) { delete font; }
