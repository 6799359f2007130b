/*
 * Builds an image inside a larger block of guard bytes and turns its contents into pixel sets that
 * tests can compare. The table holds one pointer per row into that block. Pixel access goes
 * through the table, while GuardIntact walks the raw block and uses InsideBuffer to skip the
 * image. The free functions at the end build expected sets.
 */
#include "GuardedBuffer.h"

namespace {
constexpr int32_t kGuardRows = 3;
constexpr int32_t kGuardColumns = 5;
}  // namespace

// stride_ needs sideGuard_ and memory_ needs stride_, so their declaration order in the class
// matters. A padded 8 x 4 buffer has a stride of 18 and 10 rows, and its pixel (0, 0) sits at byte
// 3 * 18 + 5 = 59. Fill writes through the table, so it must run last.
GuardedBuffer::GuardedBuffer(int32_t width, int32_t height, Layout layout)
    : width_(width),
      height_(height),
      sideGuard_(layout == Layout::kPadded ? kGuardColumns : 0),
      stride_(width + 2 * sideGuard_),
      // kContiguous still needs guard bytes around the block: whole guard rows
      // before and after it.
      memory_(size_t(stride_) * (height + 2 * kGuardRows), kGuard),
      table_(height) {
  for (int32_t y = 0; y < height; ++y) table_[y] = memory_.data() + size_t(kGuardRows + y) * stride_ + sideGuard_;
  Fill(0);
}

void GuardedBuffer::Fill(uint8_t value) {
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x) At(x, y) = value;
}

void GuardedBuffer::Randomize(std::mt19937& rng) {
  // uint8_t is not a permitted result type for this distribution, so it draws int and the value is
  // narrowed.
  std::uniform_int_distribution<int> byte(0, 255);
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x) At(x, y) = uint8_t(byte(rng));
}

bool GuardedBuffer::InsideBuffer(size_t offset) const {
  // Signed, so that guard rows and columns before the image come out negative instead of wrapping.
  const int64_t row = int64_t(offset / stride_) - kGuardRows;
  const int64_t column = int64_t(offset % stride_) - sideGuard_;
  return row >= 0 && row < height_ && column >= 0 && column < width_;
}

bool GuardedBuffer::GuardIntact() const {
  for (size_t i = 0; i < memory_.size(); ++i)
    if (!InsideBuffer(i) && memory_[i] != kGuard) return false;
  return true;
}

PixelSet GuardedBuffer::PixelsWith(uint8_t value) const {
  PixelSet set;
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x)
      if (At(x, y) == value) set.insert({x, y});
  return set;
}

PixelSet GuardedBuffer::PixelsOtherThan(uint8_t value) const {
  PixelSet set;
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x)
      if (At(x, y) != value) set.insert({x, y});
  return set;
}

std::vector<uint8_t> GuardedBuffer::Pixels() const {
  std::vector<uint8_t> pixels;
  pixels.reserve(size_t(width_) * height_);
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x) pixels.push_back(At(x, y));
  return pixels;
}

// Both ends are included; xFrom > xTo gives an empty set.
PixelSet Row(int32_t y, int32_t xFrom, int32_t xTo) {
  PixelSet set;
  for (int32_t x = xFrom; x <= xTo; ++x) set.insert({x, y});
  return set;
}

PixelSet Column(int32_t x, int32_t yFrom, int32_t yTo) {
  PixelSet set;
  for (int32_t y = yFrom; y <= yTo; ++y) set.insert({x, y});
  return set;
}

PixelSet Union(const PixelSet& a, const PixelSet& b) {
  PixelSet set = a;
  set.insert(b.begin(), b.end());
  return set;
}

PixelSet Shifted(const PixelSet& set, int32_t dx, int32_t dy) {
  PixelSet shifted;
  for (const Pixel& p : set) shifted.insert({p.x + dx, p.y + dy});
  return shifted;
}
