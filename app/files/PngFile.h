#pragma once
// PNG pictures written through libpng: 8-bit indexed with a palette, or 24-bit
// RGB. Tuned for speed: no row filter and the fastest run-length compression,
// which suits pictures that are mostly one colour.

#include <cstdint>
#include <filesystem>
#include <span>

struct PngColour {
  std::uint8_t red, green, blue;
};

struct PngImage {
  int width = 0, height = 0;
  // 1: one palette index per pixel; 3: red, green, blue per pixel.
  int channels = 1;
  // One pointer per row, the top row first.
  const std::uint8_t* const* rows = nullptr;
  // Indexed pictures only: at most 256 entries.
  std::span<const PngColour> palette{};
};

class OutputFile;

// Writes the picture to `path` through a temporary file in the same folder,
// replacing a file of that name. Throws FileWriteError (app/files/OutputFile.h).
void WritePng(const std::filesystem::path& path, const PngImage& image);

// Encodes the picture into `file`, which the caller finishes. Throws FileWriteError.
void WritePng(OutputFile& file, const PngImage& image);
