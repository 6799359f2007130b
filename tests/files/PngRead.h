#pragma once
// Reads a PNG file back as stored, without conversions: its header, palette
// and the bytes of each row, for checking what the writers wrote.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

struct StoredPng {
  int width = 0, height = 0, bitDepth = 0, colourType = 0;
  std::vector<std::uint8_t> palette;  // red, green, blue per entry
  std::vector<std::uint8_t> pixels;   // rows top first, no padding
  int rowBytes = 0;
  std::uint8_t At(int x, int y, int channel = 0) const {
    return pixels[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * (rowBytes / width) + channel];
  }
};

// Throws std::runtime_error when the file is not a readable PNG.
StoredPng ReadStoredPng(const std::filesystem::path& path);
