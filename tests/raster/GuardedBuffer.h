// A drawing buffer for raster tests: a scanline table over plain bytes, laid out
// like the image component's buffers, surrounded by guard bytes that no primitive
// may touch.
#pragma once

#include <compare>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <vector>

struct Pixel {
  int32_t x;
  int32_t y;
  auto operator<=>(const Pixel&) const = default;
};
using PixelSet = std::set<Pixel>;

// Readable failure messages.
inline void PrintTo(const Pixel& p, std::ostream* os) { *os << '(' << p.x << ", " << p.y << ')'; }

class GuardedBuffer {
 public:
  static constexpr uint8_t kGuard = 0xA5;

  enum class Layout {
    // Rows exactly `width` bytes apart, bottom row first, guard bytes only before
    // and after the block: the layout the whole-buffer fills rely on.
    kContiguous,
    // Guard columns left and right of every row as well, so a write one column
    // outside the buffer is caught; rows are then wider apart than the width.
    kPadded,
  };

  GuardedBuffer(int32_t width, int32_t height, Layout layout = Layout::kPadded);
  // The table points into the memory: moving keeps both, copying would not.
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;
  GuardedBuffer(GuardedBuffer&&) = default;
  GuardedBuffer& operator=(GuardedBuffer&&) = default;

  // The scanline table, exactly `height` entries (so reading past it is caught
  // by AddressSanitizer).
  uint8_t** Table() { return table_.data(); }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  uint8_t& At(int32_t x, int32_t y) { return table_[y][x]; }
  uint8_t At(int32_t x, int32_t y) const { return table_[y][x]; }

  // Sets every pixel inside the buffer (the guard keeps its value).
  void Fill(uint8_t value);
  void Randomize(std::mt19937& rng);

  // True when no byte outside the buffer has changed.
  bool GuardIntact() const;
  // The pixels inside the buffer that hold / do not hold `value`.
  PixelSet PixelsWith(uint8_t value) const;
  PixelSet PixelsOtherThan(uint8_t value) const;
  // The buffer's pixels, row by row, for comparing whole states.
  std::vector<uint8_t> Pixels() const;

 private:
  int32_t width_;
  int32_t height_;
  int32_t sideGuard_;
  int32_t stride_;
  std::vector<uint8_t> memory_;
  std::vector<uint8_t*> table_;
  bool InsideBuffer(size_t offset) const;
};

// Pixel sets of a few shapes, for building expectations.
PixelSet Row(int32_t y, int32_t xFrom, int32_t xTo);
PixelSet Column(int32_t x, int32_t yFrom, int32_t yTo);
PixelSet Union(const PixelSet& a, const PixelSet& b);
PixelSet Shifted(const PixelSet& set, int32_t dx, int32_t dy);
