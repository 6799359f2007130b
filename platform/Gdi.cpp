/*
 * Makes palette handles that own a copy of the caller's entries, so the LOGPALETTE can go
 * afterwards; entries beyond Count stay zero.
 */
#include "platform/Gdi.h"

#include <algorithm>

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
  if (!logPalette || logPalette->palVersion != 0x300 || logPalette->palNumEntries == 0) return nullptr;
  auto* palette = new TPaletteObject{};
  palette->Count = std::min<int>(logPalette->palNumEntries, 256);
  std::copy_n(logPalette->palPalEntry, palette->Count, palette->Entries);
  return palette;
}

void DeleteObject(HPALETTE palette) { delete palette; }
