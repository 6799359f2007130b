#pragma once
// Platform-internal: RGB pixels in an X server's own TrueColor pixel format,
// widened to s x s blocks on the way.

#include <array>
#include <cstdint>
#include <optional>

struct TServerPixelFormat {
  struct TChannel {
    int shift;  // of the channel's lowest bit in the pixel value
    int bits;   // the top bits of the 8-bit component kept
  };
  int bytesPerPixel;  // 2, 3 or 4
  bool mostSignificantFirst;
  TChannel red, green, blue;

  // The format of a visual with these masks stored in bitsPerPixel (16, 24 or
  // 32); nothing for masks that are not runs of at most 8 bits or other sizes.
  static std::optional<TServerPixelFormat> FromMasks(unsigned long redMask, unsigned long greenMask,
                                                     unsigned long blueMask, int bitsPerPixel,
                                                     bool mostSignificantFirst);
  std::uint32_t Pixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
};

// The rows of an image in the server's format that shows a picture at a
// scale, each of the picture's pixels as a scale x scale block.
struct TServerImageRows {
  std::uint8_t* data = nullptr;
  int bytesPerLine = 0;
  TServerPixelFormat format{};
  int scale = 1;
};

// Writes `count` RGB pixels (three bytes each) in the server's format, each
// repeated `scale` times along the row: count * scale pixels at `out`.
void ConvertScaledRow(const std::uint8_t* rgb, int count, int scale, const TServerPixelFormat& format,
                      std::uint8_t* out);

// Nearest-neighbour blow-up of RGB pixels: count * scale RGB pixels at `out`.
void ScaleRgbRow(const std::uint8_t* rgb, int count, int scale, std::uint8_t* out);

// The server's pixel of every colour index, each as the bytes the image
// stores, in memory order in the first bytesPerPixel bytes of a word.
using TServerPalette = std::array<std::uint32_t, 256>;
// From colour words holding R, G, B in their first three bytes.
TServerPalette MakeServerPalette(const std::array<std::uint32_t, 256>& colours, const TServerPixelFormat& format);

// Writes `count` indexed pixels through the palette, each repeated `scale`
// times along the row: count * scale pixels of `bytesPerPixel` bytes at `out`.
void ConvertIndexedScaledRow(const std::uint8_t* indices, int count, int scale, int bytesPerPixel,
                             const TServerPalette& palette, std::uint8_t* out);
