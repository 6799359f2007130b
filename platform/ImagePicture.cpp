#include "platform/ImagePicture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

TImagePicture::TImagePicture(int width, int height, TRgb background)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      rgb_(static_cast<std::size_t>(width_) * height_ * 3),
      wordsPerRow_((width_ + 64 * kChunk - 1) / (64 * kChunk)),
      changedChunks_(static_cast<std::size_t>(wordsPerRow_) * height_) {
  for (std::size_t i = 0; i < rgb_.size(); i += 3) {
    rgb_[i] = background.r;
    rgb_[i + 1] = background.g;
    rgb_[i + 2] = background.b;
  }
}

namespace {

// The colour of every index as the three bytes R, G, B of a word, looked up
// once per drawn bitmap.
std::array<std::uint32_t, 256> ColourWords(const TBitmap& bitmap) {
  std::array<std::uint32_t, 256> words{};
  if (HPALETTE palette = bitmap.GetPalette())
    for (int i = 0; i < palette->Count; ++i) {
      const std::uint8_t rgb[4] = {palette->Entries[i].peRed, palette->Entries[i].peGreen, palette->Entries[i].peBlue,
                                   0};
      std::memcpy(&words[i], rgb, 4);
    }
  return words;
}

// Indexed pixels to RGB, four at a time: their twelve bytes packed into three
// words (little-endian, red in the lowest byte of each colour word).
void ConvertIndexedRow(const std::uint8_t* src, std::uint8_t* dst, int count,
                       const std::array<std::uint32_t, 256>& words) {
  int i = 0;
  for (; i + 4 <= count; i += 4, dst += 12) {
    const std::uint32_t c0 = words[src[i]], c1 = words[src[i + 1]], c2 = words[src[i + 2]], c3 = words[src[i + 3]];
    const std::uint32_t w0 = c0 | c1 << 24, w1 = c1 >> 8 | c2 << 16, w2 = c2 >> 16 | c3 << 8;
    std::memcpy(dst, &w0, 4);
    std::memcpy(dst + 4, &w1, 4);
    std::memcpy(dst + 8, &w2, 4);
  }
  for (; i < count; ++i, dst += 3) std::memcpy(dst, &words[src[i]], 3);
}

// Eight indexed pixels to RGB: their 24 bytes packed into three 64-bit stores.
inline void ConvertEight(const std::uint8_t* src, std::uint8_t* dst, const std::array<std::uint32_t, 256>& words) {
  std::uint64_t c[8];
  for (int k = 0; k < 8; ++k) c[k] = words[src[k]];
  const std::uint64_t q0 = c[0] | c[1] << 24 | c[2] << 48;
  const std::uint64_t q1 = c[2] >> 16 | c[3] << 8 | c[4] << 32 | c[5] << 56;
  const std::uint64_t q2 = c[5] >> 8 | c[6] << 16 | c[7] << 40;
  std::memcpy(dst, &q0, 8);
  std::memcpy(dst + 8, &q1, 8);
  std::memcpy(dst + 16, &q2, 8);
}

// Converts the 8-pixel chunks of a row whose indices differ from `seen`, the
// indices converted last time, and records them there. The changed chunks of
// each 64-pixel block are found first without branches: a new curve changes a
// few scattered chunks in most blocks. Tells `note` (first column, count) of
// every chunk it converted.
template <class Note>
void ConvertChangedPixels(const std::uint8_t* src, std::uint8_t* seen, std::uint8_t* dst, int count,
                          const std::array<std::uint32_t, 256>& words, Note note) {
  int i = 0;
  for (; i + 64 <= count; i += 64) {
    unsigned changed = 0;
    for (int w = 0; w < 8; ++w) {
      std::uint64_t now, before;
      std::memcpy(&now, src + i + 8 * w, 8);
      std::memcpy(&before, seen + i + 8 * w, 8);
      changed |= unsigned(now != before) << w;
    }
    for (; changed != 0; changed &= changed - 1) {
      const int at = i + 8 * std::countr_zero(changed);
      ConvertEight(src + at, dst + 3 * at, words);
      std::memcpy(seen + at, src + at, 8);
      note(at, 8);
    }
  }
  for (; i < count; i += 8) {
    const int n = std::min(8, count - i);
    if (std::memcmp(src + i, seen + i, n) == 0) continue;
    ConvertIndexedRow(src + i, dst + 3 * i, n, words);
    std::memcpy(seen + i, src + i, n);
    note(i, n);
  }
}

void ConvertBgrRow(const std::uint8_t* src, std::uint8_t* dst, int count) {
  for (int i = 0; i < count; ++i, src += 3, dst += 3) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}

}  // namespace

bool TImagePicture::SameAsConverted(int x, int y, const TBitmap& bitmap,
                                    const std::array<std::uint32_t, 256>& colours) const {
  return converted_.bitmap == &bitmap && converted_.x == x && converted_.y == y &&
         converted_.width == bitmap.GetWidth() && converted_.height == bitmap.GetHeight() &&
         converted_.colours == colours;
}

void TImagePicture::DrawBitmap(int x, int y, const TBitmap& bitmap) {
  const int x0 = std::max(0, x), x1 = std::min(width_, x + bitmap.GetWidth());
  const int y0 = std::max(0, y), y1 = std::min(height_, y + bitmap.GetHeight());
  if (x0 >= x1 || y0 >= y1) return;
  if (bitmap.GetPixelFormat() != pf8bit) {
    converted_ = TConverted{};
    for (int row = y0; row < y1; ++row) {
      ConvertBgrRow(bitmap.GetScanLine(row - y) + (x0 - x) * 3,
                    &rgb_[(static_cast<std::size_t>(row) * width_ + x0) * 3], x1 - x0);
      NoteChange(row, x0, x1);
    }
    return;
  }
  const std::array<std::uint32_t, 256> words = ColourWords(bitmap);
  const bool incremental = SameAsConverted(x, y, bitmap, words);
  if (!incremental) converted_ = TConverted{&bitmap, x, y, bitmap.GetWidth(), bitmap.GetHeight(), words, {}};
  const int count = x1 - x0;
  converted_.indices.resize(static_cast<std::size_t>(count) * (y1 - y0));
  for (int row = y0; row < y1; ++row) {
    const std::uint8_t* src = bitmap.GetScanLine(row - y) + (x0 - x);
    std::uint8_t* seen = &converted_.indices[static_cast<std::size_t>(row - y0) * count];
    std::uint8_t* dst = &rgb_[(static_cast<std::size_t>(row) * width_ + x0) * 3];
    if (!incremental) {
      ConvertIndexedRow(src, dst, count, words);
      std::memcpy(seen, src, count);
      NoteChange(row, x0, x1);
      continue;
    }
    ConvertChangedPixels(src, seen, dst, count, words, [&](int at, int n) { NoteChange(row, x0 + at, x0 + at + n); });
  }
}

void TImagePicture::NoteChange(int row, int left, int right) {
  std::uint64_t* words = &changedChunks_[static_cast<std::size_t>(row) * wordsPerRow_];
  for (int chunk = left / kChunk; chunk <= (right - 1) / kChunk; ++chunk)
    words[chunk / 64] |= std::uint64_t{1} << (chunk % 64);
  changed_ = true;
}

int TImagePicture::NextChunk(int row, int from, bool set) const {
  const int chunks = (width_ + kChunk - 1) / kChunk;
  const std::uint64_t* words = &changedChunks_[static_cast<std::size_t>(row) * wordsPerRow_];
  for (int chunk = from; chunk < chunks;) {
    // The word's bits from `chunk` on, inverted when looking for a clear one.
    const std::uint64_t bits = (set ? words[chunk / 64] : ~words[chunk / 64]) >> (chunk % 64);
    if (bits != 0) return std::min(chunks, chunk + std::countr_zero(bits));
    chunk = (chunk / 64 + 1) * 64;
  }
  return chunks;
}

TImagePicture::TRowSpan TImagePicture::ChangedSpan(int row) const {
  TRowSpan span{width_, 0};
  ForEachChangedRun(row, [&](int left, int right) {
    span.left = std::min(span.left, left);
    span.right = right;
  });
  return span.left < span.right ? span : TRowSpan{};
}

void TImagePicture::ForgetChanges() {
  if (!changed_) return;
  std::fill(changedChunks_.begin(), changedChunks_.end(), 0);
  changed_ = false;
}

TRgb TImagePicture::Pixel(int x, int y) const {
  const std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}
