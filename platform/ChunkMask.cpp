/*
 * Keeps one bit for each 8-pixel chunk of a row, packed in 64-bit words, so that a word stands for
 * 512 pixels. Marking sets bits, and the box query ORs the rows together to find the outer
 * columns. any_ records whether something was marked since the last clearing.
 */
#include "platform/ChunkMask.h"

#include <bit>

// Rounds up to whole words: a width of 512 takes one word a row, 513 takes two.
TChunkMask::TChunkMask(int width, int height)
    : width_(std::max(0, width)),
      wordsPerRow_((width_ + 64 * kChunk - 1) / (64 * kChunk)),
      bits_(static_cast<std::size_t>(wordsPerRow_) * std::max(0, height)) {}

namespace {

// Bits [from, to] of a word.
std::uint64_t BitsFromTo(int from, int to) { return (~std::uint64_t{0} >> (63 - to)) & (~std::uint64_t{0} << from); }

}  // namespace

void TChunkMask::Mark(int row, int left, int right) {
  if (left >= right) return;
  std::uint64_t* words = &bits_[static_cast<std::size_t>(row) * wordsPerRow_];
  // right is exclusive, so the last chunk is that of right - 1: columns [5, 17) touch chunks 0 to
  // 2.
  const int first = left / kChunk, last = (right - 1) / kChunk;
  if (first / 64 == last / 64) {
    words[first / 64] |= BitsFromTo(first % 64, last % 64);
  } else {
    // A bitmap's first show marks every chunk of its rows: whole words then.
    words[first / 64] |= BitsFromTo(first % 64, 63);
    for (int word = first / 64 + 1; word < last / 64; ++word) words[word] = ~std::uint64_t{0};
    words[last / 64] |= BitsFromTo(0, last % 64);
  }
  any_ = true;
}

TChunkMask::TBox TChunkMask::BoxOfRows(int top, int bottom) const {
  // Starts inside out, so that min works from the first marked row and untouched edges tell that
  // nothing was found.
  TBox box{width_, bottom, 0, top};
  std::vector<std::uint64_t> any(static_cast<std::size_t>(wordsPerRow_), 0);  // the rows' words ORed
  for (int row = top; row < bottom; ++row) {
    const std::uint64_t* words = &bits_[static_cast<std::size_t>(row) * wordsPerRow_];
    std::uint64_t rowBits = 0;
    for (int word = 0; word < wordsPerRow_; ++word) any[word] |= words[word], rowBits |= words[word];
    if (rowBits == 0) continue;
    box.top = std::min(box.top, row);
    box.bottom = row + 1;
  }
  if (box.top >= box.bottom) return {};
  for (int word = 0; word < wordsPerRow_ && box.left == width_; ++word)
    if (any[word]) box.left = (word * 64 + std::countr_zero(any[word])) * kChunk;
  // The last chunk may reach past the picture: at width 20, chunk 2 ends at 24 and is cut to 20.
  for (int word = wordsPerRow_ - 1; word >= 0 && box.right == 0; --word)
    if (any[word]) box.right = std::min(width_, (word * 64 + 64 - std::countl_zero(any[word])) * kChunk);
  return box;
}

void TChunkMask::Clear() {
  if (!any_) return;
  std::fill(bits_.begin(), bits_.end(), 0);
  any_ = false;
}
