#pragma once
// Platform-internal: a bit for every chunk of kChunk pixels of every row of a
// picture, to keep track of which parts of it changed.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

class TChunkMask {
 public:
  static constexpr int kChunk = 8;

  TChunkMask(int width, int height);

  // Sets the chunks that columns [left, right) of the row touch.
  void Mark(int row, int left, int right);
  // Sets chunk first + k of the row for every set bit k of `chunks`.
  void MarkChunks(int row, int first, std::uint8_t chunks) {
    if (chunks == 0) return;
    std::uint64_t* words = &bits_[static_cast<std::size_t>(row) * wordsPerRow_];
    const int shift = first % 64;
    words[first / 64] |= std::uint64_t{chunks} << shift;
    // The bits past the word's end go to the next one (chunks past the width never come).
    if (const std::uint64_t rest = shift > 56 ? std::uint64_t{chunks} >> (64 - shift) : 0)
      words[first / 64 + 1] |= rest;
    any_ = true;
  }
  bool Any() const { return any_; }
  void Clear();
  // The smallest box holding every set chunk of rows [top, bottom): rows
  // [top, bottom) and columns [left, right), cut off at the width; empty
  // (top >= bottom) when none is set.
  struct TBox {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  TBox BoxOfRows(int top, int bottom) const;
  // Calls visit(left, right) for every run of set chunks of the row, left to
  // right, cut off at the picture's width.
  template <class Visit>
  void ForEachRun(int row, Visit visit) const {
    const int chunks = Chunks();
    for (int start = Next(row, 0, true); start < chunks;) {
      const int end = Next(row, start, false);
      visit(start * kChunk, std::min(end * kChunk, width_));
      start = Next(row, end, true);
    }
  }

 private:
  int Chunks() const { return (width_ + kChunk - 1) / kChunk; }
  // The first chunk at or after `from` whose bit is `set`; the row's chunk count when none.
  int Next(int row, int from, bool set) const {
    const int chunks = Chunks();
    const std::uint64_t* words = &bits_[static_cast<std::size_t>(row) * wordsPerRow_];
    for (int chunk = from; chunk < chunks;) {
      // The word's bits from `chunk` on, inverted when looking for a clear one.
      const std::uint64_t bits = (set ? words[chunk / 64] : ~words[chunk / 64]) >> (chunk % 64);
      if (bits != 0) return std::min(chunks, chunk + std::countr_zero(bits));
      chunk = (chunk / 64 + 1) * 64;
    }
    return chunks;
  }

  int width_;
  int wordsPerRow_;
  std::vector<std::uint64_t> bits_;  // wordsPerRow_ words a row
  bool any_ = false;
};
