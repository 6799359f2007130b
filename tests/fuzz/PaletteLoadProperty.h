#pragma once
// The rule a palette file obeys whatever it holds: LoadPalette replaces the
// first min(n, 1024) bytes of the palette table with the file's first bytes
// and keeps the rest, and remembers the file's name.

#include <cstddef>
#include <cstdint>
#include <string>

// Writes `data` to a scratch file, loads it through LoadPalette (the dialog
// answered by the test hook) into a table whose every byte the file would
// change, and checks the rule. Returns what broke it, or an empty string.
std::string CheckPaletteLoad(const std::uint8_t* data, std::size_t size);
