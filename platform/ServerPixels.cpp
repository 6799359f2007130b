/*
 * Turns channel masks into shifts and widths, and uses them to pack RGB components into pixel
 * values and lay these out in the server's byte order. RGB rows are packed pixel by pixel, while
 * indexed rows copy entries that MakeServerPalette has already packed and ordered, so the palette
 * must be made for the same format as the image. The row functions write one line only and do not
 * check the room at the output.
 */
#include "platform/ServerPixels.h"

#include <bit>
#include <cstring>

namespace {

std::optional<TServerPixelFormat::TChannel> ChannelOf(unsigned long mask) {
  // A zero mask has no lowest set bit, and its shift below would be the full width of the type.
  if (mask == 0) return std::nullopt;
  const int shift = std::countr_zero(mask);
  // Mask 0xF800 gives shift 11 and 5 bits, and 0xF800 >> 11 is 31, a full run. Mask 5 has 2 bits
  // set but a gap: 5 is not 3, so it is refused.
  const int bits = std::popcount(mask);
  // One run of set bits, no wider than a component.
  if (bits > 8 || (mask >> shift) != (1ul << bits) - 1) return std::nullopt;
  return TServerPixelFormat::TChannel{shift, bits};
}

std::uint32_t Place(std::uint8_t component, TServerPixelFormat::TChannel channel) {
  // Component 200 in a 5-bit channel at shift 11 becomes 200 >> 3 = 25, then 25 << 11 = 51200.
  // ChannelOf's limit of 8 bits keeps the right shift from going negative.
  return static_cast<std::uint32_t>(component >> (8 - channel.bits)) << channel.shift;
}

void Store(std::uint32_t pixel, int bytes, bool mostSignificantFirst, std::uint8_t* out) {
  for (int i = 0; i < bytes; ++i) {
    // Pixel 0x1234 in two bytes is stored as 12 34 with the most significant first, else as 34 12.
    const int byte = mostSignificantFirst ? bytes - 1 - i : i;
    out[i] = static_cast<std::uint8_t>(pixel >> (8 * byte));
  }
}

bool HostIsLittleEndian() { return std::endian::native == std::endian::little; }

}  // namespace

std::optional<TServerPixelFormat> TServerPixelFormat::FromMasks(unsigned long redMask, unsigned long greenMask,
                                                                unsigned long blueMask, int bitsPerPixel,
                                                                bool mostSignificantFirst) {
  if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return std::nullopt;
  const auto r = ChannelOf(redMask), g = ChannelOf(greenMask), b = ChannelOf(blueMask);
  if (!r || !g || !b) return std::nullopt;
  // Refuses masks that reach past the pixel. The shift is split in two because shifting a 32-bit
  // unsigned long by 32 at once is undefined.
  if ((redMask | greenMask | blueMask) >> (bitsPerPixel - 1) >> 1) return std::nullopt;
  // Pixel joins the channels with OR, so shared bits would mix two colours.
  if ((redMask & greenMask) || (redMask & blueMask) || (greenMask & blueMask)) return std::nullopt;
  return TServerPixelFormat{bitsPerPixel / 8, mostSignificantFirst, *r, *g, *b};
}

std::uint32_t TServerPixelFormat::Pixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  return Place(r, red) | Place(g, green) | Place(b, blue);
}

void ConvertScaledRow(const std::uint8_t* rgb, int count, int scale, const TServerPixelFormat& format,
                      std::uint8_t* out) {
  // A copy the stores below cannot alias, so its fields stay in registers.
  const TServerPixelFormat f = format;
  const int bytes = f.bytesPerPixel;
  // The common case, 32-bit pixels in the host's byte order, stores whole words.
  if (bytes == 4 && f.mostSignificantFirst != HostIsLittleEndian()) {
    // Here the word's own bytes in memory are already in the server's order, so Store is not
    // needed.
    for (int i = 0; i < count; ++i, rgb += 3) {
      const std::uint32_t pixel = f.Pixel(rgb[0], rgb[1], rgb[2]);
      for (int k = 0; k < scale; ++k, out += 4) std::memcpy(out, &pixel, 4);
    }
    return;
  }
  for (int i = 0; i < count; ++i, rgb += 3) {
    std::uint8_t stored[4];
    // Fills only the first bytes entries of stored, and only those are copied out.
    Store(f.Pixel(rgb[0], rgb[1], rgb[2]), bytes, f.mostSignificantFirst, stored);
    for (int k = 0; k < scale; ++k, out += bytes) std::memcpy(out, stored, bytes);
  }
}

void ScaleRgbRow(const std::uint8_t* rgb, int count, int scale, std::uint8_t* out) {
  // Two pixels at scale 3 write 18 bytes; out must not overlap rgb, as it runs ahead of the
  // reading.
  for (int i = 0; i < count; ++i, rgb += 3)
    for (int k = 0; k < scale; ++k, out += 3) std::memcpy(out, rgb, 3);
}

TServerPalette MakeServerPalette(const std::array<std::uint32_t, 256>& colours, const TServerPixelFormat& format) {
  TServerPalette palette{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    std::uint8_t rgb[4], stored[4] = {};
    // Copying the bytes takes R, G and B by their place in memory, whatever the host's byte order;
    // the fourth is ignored.
    std::memcpy(rgb, &colours[i], 4);
    Store(format.Pixel(rgb[0], rgb[1], rgb[2]), format.bytesPerPixel, format.mostSignificantFirst, stored);
    // The word is a container for bytes, not a pixel value: it has to be copied out again with
    // memcpy, never shifted. For 2 or 3-byte pixels the rest stays zero.
    std::memcpy(&palette[i], stored, 4);
  }
  return palette;
}

void ConvertIndexedScaledRow(const std::uint8_t* indices, int count, int scale, int bytesPerPixel,
                             const TServerPalette& palette, std::uint8_t* out) {
  // The common case, 32-bit pixels, stores whole words.
  if (bytesPerPixel == 4 && scale == 1) {
    for (int i = 0; i < count; ++i, out += 4) std::memcpy(out, &palette[indices[i]], 4);
    return;
  }
  if (bytesPerPixel == 4 && scale == 2) {
    for (int i = 0; i < count; ++i, out += 8) {
      // The product repeats the word in both halves, 0x11223344 becoming 0x1122334411223344, so
      // one 8-byte store writes both pixels. As the halves are equal, the host's byte order does
      // not matter.
      const std::uint64_t pair = palette[indices[i]] * std::uint64_t{0x100000001};
      std::memcpy(out, &pair, 8);
    }
    return;
  }
  if (bytesPerPixel == 4) {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t pixel = palette[indices[i]];
      for (int k = 0; k < scale; ++k, out += 4) std::memcpy(out, &pixel, 4);
    }
    return;
  }
  // Pixels of 2 or 3 bytes take just the leading bytes of the entry, where MakeServerPalette put
  // them.
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < scale; ++k, out += bytesPerPixel) std::memcpy(out, &palette[indices[i]], bytesPerPixel);
}
