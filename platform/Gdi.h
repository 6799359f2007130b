#pragma once
// Palette records of the graphics device interface, with their binary layouts.

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
static_assert(sizeof(PALETTEENTRY) == 4);

// A logical palette: version 0x300 and 256 entries make a 1028-byte block.
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[256];
};
static_assert(sizeof(LOGPALETTE) == 1028);

// A palette object; the handle is owned by whoever it is handed to.
struct TPaletteObject {
  int Count;
  PALETTEENTRY Entries[256];
};
using HPALETTE = TPaletteObject*;

// Creates a palette holding the first palNumEntries (at most 256) entries.
// Returns null for a version other than 0x300 or for no entries.
HPALETTE CreatePalette(const LOGPALETTE* logPalette);
void DeleteObject(HPALETTE palette);
