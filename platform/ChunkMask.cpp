#include "platform/ChunkMask.h"

#include <bit>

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

void TChunkMask::Clear() {
  if (!any_) return;
  std::fill(bits_.begin(), bits_.end(), 0);
  any_ = false;
}
