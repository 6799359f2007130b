#include "platform/ImagePicture.h"

#include <algorithm>
#include <bit>
#include <cstring>

TImagePicture::TImagePicture(int width, int height, TRgb background)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      background_(background),
      changed_(width_, height_),
      rgbStale_(width_, height_) {}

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

// Copies the 8-pixel chunks of a row whose indices differ from `seen`, the
// indices shown last time, into it. The changed chunks of each 64-pixel block
// are found first without branches: a new curve changes a few scattered chunks
// in most blocks. Tells `noteBlock` (first column, a bit for each changed chunk
// of the block) and `noteTail` (first column, count) what it copied.
template <class NoteBlock, class NoteTail>
void CopyChangedIndices(const std::uint8_t* src, std::uint8_t* seen, int count, NoteBlock noteBlock,
                        NoteTail noteTail) {
  int i = 0;
  for (; i + 64 <= count; i += 64) {
    unsigned changed = 0;
    for (int w = 0; w < 8; ++w) {
      std::uint64_t now, before;
      std::memcpy(&now, src + i + 8 * w, 8);
      std::memcpy(&before, seen + i + 8 * w, 8);
      changed |= unsigned(now != before) << w;
    }
    if (changed == 0) continue;
    noteBlock(i, static_cast<std::uint8_t>(changed));
    for (; changed != 0; changed &= changed - 1) {
      const int at = i + 8 * std::countr_zero(changed);
      std::memcpy(seen + at, src + at, 8);
    }
  }
  for (; i < count; i += 8) {
    const int n = std::min(8, count - i);
    if (std::memcmp(src + i, seen + i, n) == 0) continue;
    std::memcpy(seen + i, src + i, n);
    noteTail(i, n);
  }
}

void ConvertBgrRow(const std::uint8_t* src, std::uint8_t* dst, int count) {
  for (int i = 0; i < count; ++i, src += 3, dst += 3) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}

TRgb ColourOfWord(std::uint32_t word) {
  std::uint8_t rgb[4];
  std::memcpy(rgb, &word, 4);
  return {rgb[0], rgb[1], rgb[2]};
}

}  // namespace

bool TImagePicture::SameAsShown(int x, int y, const TBitmap& bitmap,
                                const std::array<std::uint32_t, 256>& colours) const {
  return indexed_ && indexed_->bitmap == &bitmap && indexed_->x == x && indexed_->y == y &&
         indexed_->width == bitmap.GetWidth() && indexed_->height == bitmap.GetHeight() && indexed_->colours == colours;
}

void TImagePicture::DrawBitmap(int x, int y, const TBitmap& bitmap) {
  const int x0 = std::max(0, x), x1 = std::min(width_, x + bitmap.GetWidth());
  const int y0 = std::max(0, y), y1 = std::min(height_, y + bitmap.GetHeight());
  if (x0 >= x1 || y0 >= y1) return;
  if (bitmap.GetPixelFormat() != pf8bit) {
    ShowRgb(x, y, bitmap);
    return;
  }
  const std::array<std::uint32_t, 256> colours = ColourWords(bitmap);
  if (SameAsShown(x, y, bitmap, colours)) UpdateIndexed(bitmap);
  else ShowIndexed(x, y, bitmap, colours);
}

void TImagePicture::ShowIndexed(int x, int y, const TBitmap& bitmap, const std::array<std::uint32_t, 256>& colours) {
  const int x0 = std::max(0, x), x1 = std::min(width_, x + bitmap.GetWidth());
  const int y0 = std::max(0, y), y1 = std::min(height_, y + bitmap.GetHeight());
  // What the last bitmap showed stays where the new one does not cover it.
  if (indexed_ && (x0 > indexed_->left || x1 < indexed_->right || y0 > indexed_->top || y1 < indexed_->bottom))
    DropIndexed();
  indexed_ = TIndexed{&bitmap, x, y, bitmap.GetWidth(), bitmap.GetHeight(), x0, y0, x1, y1, colours, {}};
  const int count = x1 - x0;
  indexed_->indices.resize(static_cast<std::size_t>(count) * (y1 - y0));
  for (int row = y0; row < y1; ++row) {
    std::memcpy(&indexed_->indices[static_cast<std::size_t>(row - y0) * count], bitmap.GetScanLine(row - y) + (x0 - x),
                count);
    Touch(row, x0, x1);
  }
}

void TImagePicture::UpdateIndexed(const TBitmap& bitmap) {
  TIndexed& shown = *indexed_;
  const int count = shown.right - shown.left;
  // On chunk edges, a block's changed chunks are the picture's, marked at once.
  const bool onChunkEdges = shown.left % kChunk == 0;
  for (int row = shown.top; row < shown.bottom; ++row) {
    const std::uint8_t* src = bitmap.GetScanLine(row - shown.y) + (shown.left - shown.x);
    std::uint8_t* seen = &shown.indices[static_cast<std::size_t>(row - shown.top) * count];
    auto noteBlock = [&](int at, std::uint8_t chunks) {
      if (onChunkEdges) return TouchChunks(row, (shown.left + at) / kChunk, chunks);
      for (int k = 0; k < 8; ++k)
        if (chunks >> k & 1) Touch(row, shown.left + at + k * kChunk, shown.left + at + (k + 1) * kChunk);
    };
    CopyChangedIndices(src, seen, count, noteBlock,
                       [&](int at, int n) { Touch(row, shown.left + at, shown.left + at + n); });
  }
}

void TImagePicture::ShowRgb(int x, int y, const TBitmap& bitmap) {
  DropIndexed();
  const int x0 = std::max(0, x), x1 = std::min(width_, x + bitmap.GetWidth());
  const int y0 = std::max(0, y), y1 = std::min(height_, y + bitmap.GetHeight());
  for (int row = y0; row < y1; ++row) {
    ConvertBgrRow(bitmap.GetScanLine(row - y) + (x0 - x) * 3, &rgb_[(static_cast<std::size_t>(row) * width_ + x0) * 3],
                  x1 - x0);
    changed_.Mark(row, x0, x1);
  }
}

void TImagePicture::DropIndexed() {
  Pixels();
  indexed_.reset();
}

// Until the RGB pixels are first built there is nothing to keep up to date:
// building them converts all the indices.
void TImagePicture::Touch(int row, int left, int right) {
  changed_.Mark(row, left, right);
  if (!rgb_.empty()) rgbStale_.Mark(row, left, right);
}

void TImagePicture::TouchChunks(int row, int first, std::uint8_t chunks) {
  changed_.MarkChunks(row, first, chunks);
  if (!rgb_.empty()) rgbStale_.MarkChunks(row, first, chunks);
}

const std::uint8_t* TImagePicture::Pixels() const {
  if (rgb_.empty() && width_ > 0 && height_ > 0) {
    rgb_.resize(static_cast<std::size_t>(width_) * height_ * 3);
    for (std::size_t i = 0; i < rgb_.size(); i += 3) {
      rgb_[i] = background_.r;
      rgb_[i + 1] = background_.g;
      rgb_[i + 2] = background_.b;
    }
    if (const auto area = IndexedArea())
      for (int row = area->top; row < area->bottom; ++row) ConvertArea(*area, row, area->left, area->right);
  } else if (const auto area = IndexedArea(); area && rgbStale_.Any()) {
    for (int row = area->top; row < area->bottom; ++row)
      rgbStale_.ForEachRun(row, [&](int left, int right) {
        // A chunk may reach past the bitmap's edge: what lies there is valid already.
        ConvertArea(*area, row, std::max(left, area->left), std::min(right, area->right));
      });
  }
  rgbStale_.Clear();
  return rgb_.data();
}

void TImagePicture::ConvertArea(const TIndexedArea& area, int row, int left, int right) const {
  if (left < right)
    ConvertIndexedRow(area.At(left, row), &rgb_[(static_cast<std::size_t>(row) * width_ + left) * 3], right - left,
                      *area.colours);
}

TRgb TImagePicture::Pixel(int x, int y) const {
  if (const auto area = IndexedArea(); area && area->Holds(y) && x >= area->left && x < area->right)
    return ColourOfWord((*area->colours)[*area->At(x, y)]);
  if (rgb_.empty()) return background_;
  const std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

std::optional<TImagePicture::TIndexedArea> TImagePicture::IndexedArea() const {
  if (!indexed_) return std::nullopt;
  const TIndexed& shown = *indexed_;
  return TIndexedArea{
      shown.left, shown.top, shown.right, shown.bottom, shown.indices.data(), shown.right - shown.left, &shown.colours};
}

TImagePicture::TRowSpan TImagePicture::ChangedSpan(int row) const {
  TRowSpan span{width_, 0};
  ForEachChangedRun(row, [&](int left, int right) {
    span.left = std::min(span.left, left);
    span.right = right;
  });
  return span.left < span.right ? span : TRowSpan{};
}
